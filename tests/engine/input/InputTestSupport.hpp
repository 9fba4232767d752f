/*
 * Gives the input tests a common action asset, a way to turn an expected InputError into text, and
 * a log of action notifications. The log subscribes to each action of an asset when it is built
 * and turns every callback into a short line, which tests collect with take() and compare as
 * strings. Numbers are rounded and trimmed on the way, so expected texts can be written by hand.
 */
#pragma once

#include "engine/input/InputActionAsset.hpp"
#include "engine/input/InputError.hpp"
#include "engine/input/InputSystem.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::test {

/// One map of every kind of action, bound to keyboard, gamepad and mouse controls.
inline constexpr std::string_view kTestAsset = R"({
  "name": "Test",
  "maps": [{
    "name": "Play", "id": "map-play",
    "actions": [
      {"name": "axis", "type": "Value", "id": "act-axis", "expectedControlType": "Axis", "initialStateCheck": true},
      {"name": "press", "type": "Button", "id": "act-press", "expectedControlType": "Button"},
      {"name": "tap", "type": "PassThrough", "id": "act-tap", "expectedControlType": "Button"},
      {"name": "point", "type": "PassThrough", "id": "act-point", "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "walk", "type": "Value", "id": "act-walk", "expectedControlType": "Vector2"}
    ],
    "bindings": [
      {"name": "1D Axis", "id": "b0", "path": "1DAxis", "action": "axis", "isComposite": true},
      {"name": "negative", "id": "b1", "path": "<Keyboard>/a", "groups": "Keyboard", "action": "axis", "isPartOfComposite": true},
      {"name": "positive", "id": "b2", "path": "<Keyboard>/d", "groups": "Keyboard", "action": "axis", "isPartOfComposite": true},
      {"name": "", "id": "b3", "path": "<Gamepad>/leftStick/x", "groups": ";Gamepad", "action": "axis"},
      {"name": "", "id": "b4", "path": "<Keyboard>/space", "groups": "Keyboard", "action": "press"},
      {"name": "", "id": "b5", "path": "<Gamepad>/rightTrigger", "groups": "Gamepad", "action": "press"},
      {"name": "", "id": "b6", "path": "<Keyboard>/enter", "groups": "Keyboard", "action": "tap"},
      {"name": "", "id": "b7", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "tap"},
      {"name": "", "id": "b8", "path": "<Mouse>/position", "action": "point"},
      {"name": "Arrows", "id": "b9", "path": "2DVector", "action": "walk", "isComposite": true},
      {"name": "up", "id": "b10", "path": "<Keyboard>/upArrow", "action": "walk", "isPartOfComposite": true},
      {"name": "down", "id": "b11", "path": "<Keyboard>/downArrow", "action": "walk", "isPartOfComposite": true},
      {"name": "left", "id": "b12", "path": "<Keyboard>/leftArrow", "action": "walk", "isPartOfComposite": true},
      {"name": "right", "id": "b13", "path": "<Keyboard>/rightArrow", "action": "walk", "isPartOfComposite": true}
    ]
  }],
  "controlSchemes": [
    {"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]}
  ]
})";

/// The message of the InputError that `run` throws, or "(no error)".
template <class Run> std::string errorOf(Run&& run) {
    // Only InputError is turned into text; an exception of another type passes through and fails
    // the calling test. The message is copied into the returned string before the exception object
    // goes away.
    try {
        run();
    } catch (const InputError& error) {
        return error.what();
    }
    return "(no error)";
}

/// Writes down every notification of every action of an asset as "action phase value".
class NotificationLog {
public:
    // The handlers keep a pointer to this log, so it must stay at the same address for as long as
    // the asset can notify. A copied or moved log would not receive the entries; they would still
    // go to the first object.
    explicit NotificationLog(InputActionAsset& asset) {
        for (InputAction* action : asset.actions()) {
            auto note = [this](const CallbackContext& context) { entries.push_back(describe(context)); };
            action->started.add(note);
            action->performed.add(note);
            action->canceled.add(note);
        }
    }

    static std::string describe(const CallbackContext& context) {
        // The numeric value of the phase is used as an index, so this list must keep the order of
        // the phase enum; index 2, for example, has to be "started".
        static constexpr const char* phases[] = {"disabled", "waiting", "started", "performed", "canceled"};
        std::string text = context.action->name() + " " + phases[static_cast<int>(context.phase)] + " ";
        text += format(context.value.x);
        // Vector actions show both parts, as in "point performed 10,20", while others show x
        // alone, as in "axis performed -0.5".
        if (context.action->valueIsVector()) text += "," + format(context.value.y);
        return text;
    }

    /// The entries since the last take.
    std::vector<std::string> take() { return std::exchange(entries, {}); }

    // take() moves the lines out and leaves this empty, so each comparison covers only what
    // happened since the one before.
    std::vector<std::string> entries;

private:
    // Rounds to two decimals and drops what a reader would not write: 0.6 goes from "0.600000" to
    // "0.6", and 20 from "20.000000" through "20." to "20". The trimming stops at the decimal
    // point, so the zero of a whole number such as 20 survives.
    static std::string format(float value) {
        std::string text = std::to_string(std::round(value * 100.0f) / 100.0f);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        // A tiny negative value such as -0.001 rounds to negative zero, which would print as "-0"
        // and not match an expected "0".
        return text == "-0" ? "0" : text;
    }
};

} // namespace tw::test
