#pragma once

#include "engine/input/InputValue.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tw {

/// The current value of every control of every device, keyed by control path.
///
/// Only the controls that devices report are stored; the parts of a stick or a d-pad are read from it:
/// "<Gamepad>/leftStick/up" (and /down, /left, /right, /x, /y) from a stored "<Gamepad>/leftStick", and
/// "<Gamepad>/dpad" as a 2D value from its stored /up, /down, /left and /right buttons. A path with '*'
/// reads the strongest stored control it matches. Controls at rest are not kept, so a path never set reads 0.
class DeviceState {
public:
    using Controls = std::map<std::string, InputValue, std::less<>>;

    /// Sets one stored control; returns its previous stored value.
    InputValue set(std::string_view path, InputValue value);
    /// The stored value of exactly this path (no derived parts, no wildcards).
    InputValue stored(std::string_view path) const;
    /// The value of a control path, derived parts and wildcards included.
    InputValue read(std::string_view path) const;

    /// Every stored control that is not at rest, in path order.
    const Controls& controls() const { return controls_; }

private:
    Controls controls_;
};

} // namespace tw
