#pragma once

#include <string>
#include <string_view>

namespace tw {

/// One binding of an action map as the asset stores it. A composite binding ("1DAxis", "2DVector")
/// combines the part bindings that follow it; `action` names the action it feeds.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    /// ';'-separated control scheme groups; empty entries are allowed and mean nothing.
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    /// True when `group` is one of the entries of `groups`.
    bool inGroup(std::string_view group) const;
};

} // namespace tw
