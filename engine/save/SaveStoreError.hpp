#pragma once

#include <stdexcept>
#include <string>

namespace tw {

/// A SaveStore could not be opened or written. The message names the save file and the problem.
class SaveStoreError : public std::runtime_error {
public:
    explicit SaveStoreError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tw
