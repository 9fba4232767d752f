/*
 * Holds the fixed table of key names and answers from it, either with the whole list or with
 * whether a given name is in it. The names are the same set that SdlInput::keyName returns, so a
 * key added in one place needs adding in the other.
 */
#include "engine/input/KeyboardKeys.hpp"

#include <algorithm>
#include <iterator>

namespace tw::keyboard {

namespace {

// clang-format off
constexpr std::string_view kKeys[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z",
    "digit0", "digit1", "digit2", "digit3", "digit4", "digit5", "digit6", "digit7", "digit8",
    "digit9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "space", "enter", "escape", "tab", "backspace", "leftArrow", "rightArrow", "upArrow",
    "downArrow",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "leftMeta",
    "rightMeta",
    "capsLock", "numLock", "scrollLock", "printScreen", "pause", "contextMenu",
    "insert", "delete", "home", "end", "pageUp", "pageDown",
    "minus", "equals", "leftBracket", "rightBracket", "backslash", "semicolon", "quote",
    "backquote", "comma", "period", "slash",
    "numpad0", "numpad1", "numpad2", "numpad3", "numpad4", "numpad5", "numpad6", "numpad7",
    "numpad8", "numpad9",
    "numpadEnter", "numpadPlus", "numpadMinus", "numpadMultiply", "numpadDivide", "numpadPeriod",
    "numpadEquals",
};
// clang-format on

} // namespace

// The span points at a constexpr array with static storage, so it stays valid for the whole run.
std::span<const std::string_view> keyNames() {
    return kKeys;
}

// Compares exactly, without the device prefix: "a" is found, "A" and "<Keyboard>/a" are not.
bool isKey(std::string_view name) {
    return std::find(std::begin(kKeys), std::end(kKeys), name) != std::end(kKeys);
}

} // namespace tw::keyboard
