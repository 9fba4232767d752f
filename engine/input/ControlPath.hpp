#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Control paths name one control of one kind of device, exactly as bindings write them:
/// "<Keyboard>/space", "<Gamepad>/leftStick/up", "<Touchscreen>/touch0/press". Matching is exact and
/// case-sensitive. A '*' inside a path segment matches any run of characters within that segment
/// ("<Touchscreen>/touch*/press"), and a segment "{Usage}" stands for the controls that serve that
/// usage on the named device or, with "*", on any device (see resolve).
namespace tw::controlpath {

/// The device part of a path: "<Keyboard>" of "<Keyboard>/space", "*" of "*/{Submit}", the whole path
/// when it has no '/'.
std::string_view deviceOf(std::string_view path);

/// Whether `device` is one of ours: "<Keyboard>", "<Mouse>", "<Gamepad>", "<Touchscreen>", "<Pen>",
/// "<Joystick>" or "<XRController>".
bool isKnownDevice(std::string_view device);

/// Whether `control` (the part after "<Joystick>/") is a joystick control: "stick", "trigger", "hat" or a
/// part of the stick or the hat ("stick/up", "hat/x"…).
bool isJoystickControl(std::string_view control);

/// True when `path` (without wildcards) is matched by `pattern` (which may hold '*').
bool matches(std::string_view pattern, std::string_view path);

/// True when a change of the control at `path` can change what `pattern` reads: the same control, a part
/// of it ("<Gamepad>/leftStick/up" of "<Gamepad>/leftStick"), the whole of it ("<Gamepad>/dpad" of
/// "<Gamepad>/dpad/left"), or a wildcard match.
bool related(std::string_view pattern, std::string_view path);

/// Whether `path` holds a '*'.
bool hasWildcard(std::string_view path);

/// The concrete paths or patterns that a binding path reads. Usages expand through a small table of our
/// own: {Submit} is enter, keypad enter and the gamepad's south button; {Cancel} is escape and the gamepad's
/// east button; any other usage reads nothing. An empty path reads nothing.
std::vector<std::string> resolve(std::string_view bindingPath);

} // namespace tw::controlpath
