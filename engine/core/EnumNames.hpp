#pragma once

#include <array>
#include <string_view>

namespace tw {

/// Names for enum fields in content; specialise to read enums by name (index = value).
template <class E> struct EnumNames { static constexpr std::array<std::string_view, 0> names{}; };

} // namespace tw
