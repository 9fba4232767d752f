/*
 * Matches bindings against optional fields. Every field that is set must hold: the single-valued
 * ones by exact comparison, the group list by one shared entry.
 */
#include "engine/input/InputBindingMask.hpp"

#include <string_view>

namespace tw {

InputBindingMask InputBindingMask::byGroup(std::string group) {
    InputBindingMask mask;
    mask.groups = std::move(group);
    return mask;
}

InputBindingMask InputBindingMask::byPath(std::string path) {
    InputBindingMask mask;
    mask.path = std::move(path);
    return mask;
}

bool InputBindingMask::matches(const InputBinding& binding) const {
    // A field set to an empty string still takes part, and matches only bindings whose field is
    // empty.
    if (name && *name != binding.name) return false;
    if (id && *id != binding.id) return false;
    if (path && *path != binding.path) return false;
    if (action && *action != binding.action) return false;
    if (!groups) return true;
    // With groups "A;B" and a binding in "B;C", the first pass tries A and fails, the second finds
    // B.
    std::string_view rest = *groups;
    while (true) {
        const auto end = rest.find(';');
        if (binding.inGroup(rest.substr(0, end))) return true;
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 1);
    }
}

} // namespace tw
