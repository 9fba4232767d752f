/*
 * Tests group membership entry by entry; whole entries are compared, so "Pad" is not found in
 * "Gamepad;Touch".
 */
#include "engine/input/InputBinding.hpp"

namespace tw {

bool InputBinding::inGroup(std::string_view group) const {
    // Without this check an empty name would match the empty entry in "A;;B".
    if (group.empty()) return false;
    std::string_view rest = groups;
    while (true) {
        const auto end = rest.find(';');
        if (rest.substr(0, end) == group) return true;
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 1);
    }
}

} // namespace tw
