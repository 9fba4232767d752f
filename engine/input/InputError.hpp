#pragma once

#include <stdexcept>

namespace tw {

/// Raised for bad input content (asset or timeline files) and for lookups by name that miss.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tw
