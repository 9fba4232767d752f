/*
 * Remembers the controls that are not at rest in a map keyed by path, where a missing entry means
 * the default value. set keeps that rule and returns the old value, stored looks up one exact
 * path, and read also answers wildcards, parts of a stored control and wholes built from stored
 * parts.
 */
#include "engine/input/DeviceState.hpp"

#include "engine/input/ControlPath.hpp"

#include <algorithm>

namespace tw {

InputValue DeviceState::set(std::string_view path, InputValue value) {
    auto it = controls_.find(path);
    // Copied before the map changes, since erasing or overwriting would lose it.
    const InputValue previous = it == controls_.end() ? InputValue{} : it->second;
    if (value.isZero()) {
        if (it != controls_.end()) controls_.erase(it);
    } else if (it == controls_.end()) {
        controls_.emplace(std::string(path), value);
    } else {
        it->second = value;
    }
    return previous;
}

InputValue DeviceState::stored(std::string_view path) const {
    auto it = controls_.find(path);
    return it == controls_.end() ? InputValue{} : it->second;
}

InputValue DeviceState::read(std::string_view path) const {
    if (controlpath::hasWildcard(path)) {
        // The comparison is strict, so on equal magnitudes the first match in map order wins.
        InputValue strongest;
        for (const auto& [control, value] : controls_)
            if (value.magnitude() > strongest.magnitude() && controlpath::matches(path, control))
                strongest = value;
        return strongest;
    }
    if (auto it = controls_.find(path); it != controls_.end()) return it->second;

    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view parentPath = path.substr(0, slash);
    const std::string_view leaf = path.substr(slash + 1);

    if (leaf == "x" || leaf == "y" || leaf == "up" || leaf == "down" || leaf == "left" || leaf == "right") {
        // Reading the parent by the full rules lets a stored stick answer for its directions: at
        // (-0.5, 0.25) left is 0.5, right 0 and up 0.25.
        const InputValue parent = read(parentPath);
        if (leaf == "x") return parent.x;
        if (leaf == "y") return parent.y;
        if (leaf == "up") return std::max(parent.y, 0.0f);
        if (leaf == "down") return std::max(-parent.y, 0.0f);
        if (leaf == "left") return std::max(-parent.x, 0.0f);
        return std::max(parent.x, 0.0f);
    }

    // A d-pad-like control read whole: combine its four stored directions, if any of its parts is stored.
    bool hasParts = false;
    // Keys that begin with the path follow lower_bound in one run; the slash check passes over
    // longer sibling names.
    for (auto part = controls_.lower_bound(path); part != controls_.end() && part->first.starts_with(path);
         ++part)
        if (part->first.size() > path.size() && part->first[path.size()] == '/') {
            hasParts = true;
            break;
        }
    if (!hasParts) return {};
    const std::string base(path);
    // Uses stored, not read: read would derive a resting direction from this same whole and
    // recurse without end. Opposite directions cancel, so left and right both at 1 give x = 0.
    const float up = stored(base + "/up").x;
    const float down = stored(base + "/down").x;
    const float left = stored(base + "/left").x;
    const float right = stored(base + "/right").x;
    return {right - left, up - down};
}

} // namespace tw
