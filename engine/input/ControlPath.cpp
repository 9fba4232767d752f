/*
 * Compares and expands control paths purely as text, one segment between slashes at a time.
 * matchSegment handles stars inside a segment; matches walks two paths in step with it, related
 * also accepts parts and wholes, and resolve uses it to choose usage controls by device.
 */
#include "engine/input/ControlPath.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace tw::controlpath {

namespace {

struct UsageControl {
    std::string_view usage;
    std::string_view path;
};

// A usage takes one row per control, and resolve returns its paths in this order.
constexpr std::array kUsages{
    UsageControl{"Submit", "<Keyboard>/enter"},      UsageControl{"Submit", "<Keyboard>/numpadEnter"},
    UsageControl{"Submit", "<Gamepad>/buttonSouth"}, UsageControl{"Cancel", "<Keyboard>/escape"},
    UsageControl{"Cancel", "<Gamepad>/buttonEast"},
};

constexpr std::string_view kDevices[] = {"<Keyboard>", "<Mouse>",    "<Gamepad>",     "<Touchscreen>",
                                         "<Pen>",      "<Joystick>", "<XRController>"};

// Splits at the first star, requires the text before it, then tries the rest of the pattern at
// each later position, recursing for further stars. For "touch*" and "touch0" the rest is empty
// and matches only at position 6, the end of the text, which is why the loop includes text.size().
bool matchSegment(std::string_view pattern, std::string_view text) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == text;
    const std::string_view head = pattern.substr(0, star);
    if (!text.starts_with(head)) return false;
    const std::string_view rest = pattern.substr(star + 1);
    for (std::size_t start = head.size(); start <= text.size(); ++start)
        if (matchSegment(rest, text.substr(start))) return true;
    return false;
}

} // namespace

std::string_view deviceOf(std::string_view path) {
    return path.substr(0, path.find('/'));
}

bool isKnownDevice(std::string_view device) {
    return std::find(std::begin(kDevices), std::end(kDevices), device) != std::end(kDevices);
}

bool isJoystickControl(std::string_view control) {
    constexpr std::string_view kWhole[] = {"stick", "trigger", "hat"};
    constexpr std::string_view kParts[] = {"up", "down", "left", "right", "x", "y"};
    for (std::string_view whole : kWhole) {
        if (control == whole) return true;
        // A part needs a slash and at least one character after it, so "stick/" and "stickup" both
        // end as false, as does anything longer than "trigger".
        if (whole == "trigger" || !control.starts_with(whole) || control.size() <= whole.size() + 1 ||
            control[whole.size()] != '/')
            continue;
        const std::string_view part = control.substr(whole.size() + 1);
        return std::find(std::begin(kParts), std::end(kParts), part) != std::end(kParts);
    }
    return false;
}

bool hasWildcard(std::string_view path) {
    return path.find('*') != std::string_view::npos;
}

bool matches(std::string_view pattern, std::string_view path) {
    while (true) {
        const auto patternEnd = pattern.find('/');
        const auto pathEnd = path.find('/');
        if (!matchSegment(pattern.substr(0, patternEnd), path.substr(0, pathEnd))) return false;
        if (patternEnd == std::string_view::npos || pathEnd == std::string_view::npos)
            return patternEnd == pathEnd;
        pattern.remove_prefix(patternEnd + 1);
        path.remove_prefix(pathEnd + 1);
    }
}

bool related(std::string_view pattern, std::string_view path) {
    if (hasWildcard(pattern)) return matches(pattern, path);
    if (pattern.size() == path.size()) return pattern == path;
    const std::string_view shorter = pattern.size() < path.size() ? pattern : path;
    const std::string_view longer = pattern.size() < path.size() ? path : pattern;
    // The slash check keeps "<Gamepad>/dpad" from relating to a name like "<Gamepad>/dpad2". Equal
    // lengths were handled above, so the index is within the longer path.
    return longer.starts_with(shorter) && longer[shorter.size()] == '/';
}

std::vector<std::string> resolve(std::string_view bindingPath) {
    if (bindingPath.empty()) return {};
    const auto slash = bindingPath.find('/');
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : bindingPath.substr(slash + 1);
    // Only a braced name directly after the device counts as a usage; other paths come back
    // unchanged, stars included.
    if (rest.size() < 2 || rest.front() != '{' || rest.back() != '}') return {std::string(bindingPath)};

    const std::string_view usage = rest.substr(1, rest.size() - 2);
    const std::string_view device = deviceOf(bindingPath);
    std::vector<std::string> paths;
    for (const UsageControl& control : kUsages)
        if (control.usage == usage && matchSegment(device, deviceOf(control.path)))
            paths.emplace_back(control.path);
    return paths;
}

} // namespace tw::controlpath
