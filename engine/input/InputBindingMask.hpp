#pragma once

#include "engine/input/InputBinding.hpp"

#include <optional>
#include <string>

namespace tw {

/// Selects bindings by the fields it sets; a field left unset matches anything.
struct InputBindingMask {
    std::optional<std::string> name;
    std::optional<std::string> id;
    std::optional<std::string> path;
    /// ';'-separated groups: a binding matches when it is in at least one of them.
    std::optional<std::string> groups;
    std::optional<std::string> action;

    static InputBindingMask byGroup(std::string group);
    static InputBindingMask byPath(std::string path);

    bool matches(const InputBinding& binding) const;
};

} // namespace tw
