/*
 * Translates SDL events into named controls on an InputSystem. handle() picks the path and value
 * for an event, and State remembers what must outlive it: keys and buttons held down, fingers on
 * the screen, and the last values of each game controller. Keys and mouse buttons go through
 * setHeld so that losing the focus can release them, while controller values go through
 * setPadControl, which merges all controllers into one "<Gamepad>". Controllers are keyed by SDL's
 * instance id, not by the device index used to open them.
 */
#include "engine/input/SdlInput.hpp"

#include "engine/input/InputSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tw {

namespace {

constexpr float kStickDeadzoneMin = 0.125f;
constexpr float kStickDeadzoneMax = 0.925f;
// Gives the controls touch0 to touch9; an eleventh finger is ignored until a slot is free.
constexpr int kTouchSlots = 10;

// An empty name marks a button we do not map: handle() then sets no control but still reports the
// event as input.
std::string_view buttonName(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "<Gamepad>/buttonSouth";
    case SDL_CONTROLLER_BUTTON_B:
        return "<Gamepad>/buttonEast";
    case SDL_CONTROLLER_BUTTON_X:
        return "<Gamepad>/buttonWest";
    case SDL_CONTROLLER_BUTTON_Y:
        return "<Gamepad>/buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "<Gamepad>/select";
    case SDL_CONTROLLER_BUTTON_START:
        return "<Gamepad>/start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "<Gamepad>/leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "<Gamepad>/rightStickPress";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "<Gamepad>/leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "<Gamepad>/rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "<Gamepad>/dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "<Gamepad>/dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "<Gamepad>/dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "<Gamepad>/dpad/right";
    default:
        return {};
    }
}

std::string_view mouseButtonName(int button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return "<Mouse>/leftButton";
    case SDL_BUTTON_MIDDLE:
        return "<Mouse>/middleButton";
    case SDL_BUTTON_RIGHT:
        return "<Mouse>/rightButton";
    case SDL_BUTTON_X1:
        return "<Mouse>/backButton";
    case SDL_BUTTON_X2:
        return "<Mouse>/forwardButton";
    default:
        return {};
    }
}

// Sint16 reaches further down than up: -32768 / 32767 is slightly below -1, and the clamp brings
// it back to -1.
float axisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Scales by the length of the stick vector rather than per axis, so the direction is kept. For
// example (0.525, 0) has length 0.525, and (0.525 - 0.125) / 0.8 gives (0.5, 0).
InputValue deadzone(InputValue stick) {
    const float length = stick.magnitude();
    // Also keeps a centred stick, whose length is 0, away from the division below.
    if (length < kStickDeadzoneMin) return {};
    // Capping the length keeps the result within 1: a corner reading of (1, 1) has length 1.414,
    // scales to 1 and comes out as about (0.707, 0.707).
    const float scaled =
        (std::min(length, kStickDeadzoneMax) - kStickDeadzoneMin) / (kStickDeadzoneMax - kStickDeadzoneMin);
    return {stick.x / length * scaled, stick.y / length * scaled};
}

} // namespace

struct SdlInput::State {
    struct Pad {
        // Stays null for a pad known only from its events; such a pad counts in gamepadCount() but
        // not in openGamepadCount().
        SDL_GameController* controller = nullptr;
        // The last value of each control this pad has sent, by full path. The transparent
        // comparison lets emitPadControl search with a string_view without building a string.
        std::map<std::string, InputValue, std::less<>> controls;
        // Both sticks are kept before the dead zone, with y up. SDL reports one axis per event,
        // but the dead zone needs x and y together.
        InputValue leftStick;
        InputValue rightStick;
    };

    explicit State(InputSystem& system) : input(system) {}

    /// Sets a control of one pad; "<Gamepad>" gets the strongest value over all pads.
    void setPadControl(SDL_JoystickID instance, std::string_view path, InputValue value) {
        // Stores the value before emitting, because emitPadControl reads it back from the map. An
        // unknown instance gets a new entry here, which is how pads that were never opened are
        // followed.
        pads[instance].controls.insert_or_assign(std::string(path), value);
        emitPadControl(path);
    }

    // With one pad's trigger at 0.3 and another's at 0.8, the control reads 0.8; when the second
    // lets go it falls back to 0.3. On a tie the pad with the lower instance id wins. When no pad
    // has the control, a default InputValue is sent.
    void emitPadControl(std::string_view path) {
        InputValue strongest;
        for (const auto& [id, pad] : pads)
            if (auto it = pad.controls.find(path);
                it != pad.controls.end() && it->second.magnitude() > strongest.magnitude())
                strongest = it->second;
        input.setControl(path, strongest);
    }

    void removePad(SDL_JoystickID instance) {
        auto it = pads.find(instance);
        if (it == pads.end()) return;
        if (it->second.controller) SDL_GameControllerClose(it->second.controller);
        // The controls are taken out before the entry is erased, and emitted again only
        // afterwards. The removed pad then no longer counts, so a button it held down is released
        // unless another pad holds it too.
        const auto controls = std::move(it->second.controls);
        pads.erase(it);
        for (const auto& [path, value] : controls)
            emitPadControl(path);
    }

    // Records the path as well as setting the control, so that releaseAll knows what is down.
    // Being a set, it keeps one entry even if a press is reported twice.
    void setHeld(std::string_view path, bool down) {
        if (down)
            held.emplace(path);
        else
            held.erase(std::string(path));
        input.setControl(path, down ? 1.0f : 0.0f);
    }

    // Covers keys, mouse buttons and touches; controller values are left as they are.
    void releaseAll() {
        for (const std::string& path : held)
            input.setControl(path, 0.0f);
        held.clear();
        for (int slot = 0; slot < kTouchSlots; ++slot)
            if (touches[slot]) input.setControl(touchPath(slot, "press"), 0.0f);
        // A finger still on the screen loses its slot here, so its later motion and lift are
        // ignored until it touches down again.
        touches.fill(std::nullopt);
    }

    static std::string touchPath(int slot, std::string_view control) {
        return "<Touchscreen>/touch" + std::to_string(slot) + "/" + std::string(control);
    }

    // Follows a finger from down to up in one slot, whose index becomes the N of touchN. An empty
    // slot never compares equal to a finger id, so the first search finds only fingers already
    // followed.
    void touch(const SDL_TouchFingerEvent& finger, bool down, bool up) {
        auto slot = std::find(touches.begin(), touches.end(), finger.fingerId);
        if (slot == touches.end()) {
            // Motion or lift of a finger we do not follow must not claim a slot.
            if (!down) return;
            // Takes the lowest free slot: if touch0 lifts while touch1 stays down, the next finger
            // becomes touch0 and touch1 keeps its number.
            slot = std::find(touches.begin(), touches.end(), std::nullopt);
            if (slot == touches.end()) return; // more fingers than we follow
            *slot = finger.fingerId;
        }
        const int index = static_cast<int>(slot - touches.begin());
        // SDL gives fractions of the window: (0.5, 0.25) in a 1280 × 720 window becomes (640,
        // 180). The position is sent ahead of the press, and on a lift it is updated before the
        // release.
        input.setControl(touchPath(index, "position"),
                         {finger.x * static_cast<float>(width), finger.y * static_cast<float>(height)});
        if (down) input.setControl(touchPath(index, "press"), 1.0f);
        if (up) {
            input.setControl(touchPath(index, "press"), 0.0f);
            *slot = std::nullopt;
        }
    }

    /// Opens the controller at a device index unless it is open already.
    void open(int deviceIndex) {
        // SDL counts how often a controller is opened and returns the same pointer for one already
        // open, so the extra open must be matched by the close below.
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) return;
        const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // May find an entry made earlier by the pad's events; its stored controls are kept and it
        // only gains the handle.
        Pad& pad = pads[instance];
        if (pad.controller)
            SDL_GameControllerClose(controller); // already open: SDL reports pads present at start-up twice
        else
            pad.controller = controller;
    }

    InputSystem& input;
    // True only when our SDL_InitSubSystem call succeeded, so that the destructor undoes just what
    // was done.
    bool subsystem = false;
    std::map<SDL_JoystickID, Pad> pads;
    // Full paths of the keyboard keys and mouse buttons now down.
    std::set<std::string, std::less<>> held;
    // Finger id by slot number; nullopt marks a free slot.
    std::array<std::optional<SDL_FingerID>, kTouchSlots> touches{};
    int width = 1;
    int height = 1;
};

// A failed start of the controller subsystem is not fatal: no pads are opened, but handle() still
// translates the events it is given.
SdlInput::SdlInput(InputSystem& input) : state_(std::make_unique<State>(input)) {
    state_->subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!state_->subsystem) return;
    // Joysticks that SDL has no controller mapping for are passed over, so extra mappings should
    // be added before this runs if they are to count here.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) state_->open(i);
}

// Controllers are closed before the subsystem that owns them is shut down.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : state_->pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    if (state_->subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::size_t SdlInput::openGamepadCount() const {
    return static_cast<std::size_t>(
        std::count_if(state_->pads.begin(), state_->pads.end(),
                      [](const auto& p) { return p.second.controller != nullptr; }));
}

std::filesystem::path SdlInput::userMappingFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value counts as unset, and the search goes on to HOME.
    if (config && *config && std::filesystem::path(config).is_absolute())
        return std::filesystem::path(config) / "tumblewick" / "gamecontrollerdb.txt";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".config" / "tumblewick" / "gamecontrollerdb.txt";
    return {};
}

std::string SdlInput::addMappingsFromFile(const std::filesystem::path& file) {
    // The error_code overload keeps exists() from throwing; a check that fails is treated like a
    // missing file.
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file);
    if (!in) return file.string() + ": cannot be read; using the built-in controller mappings";
    const std::string platform = std::string("platform:") + SDL_GetPlatform();
    std::string line;
    // `number` counts blank lines and comments too, so the reported line matches what an editor
    // shows.
    int number = 0, skipped = 0, firstSkipped = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a file with Windows line endings, which would
        // otherwise end up in the mapping.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // Another platform's mapping is not an error, just not ours.
        if (line.find("platform:") != std::string::npos && line.find(platform) == std::string::npos) continue;
        // SDL returns 1 for a new mapping and 0 for an updated one, so only a negative result is a
        // failure. Lines that name no platform get this far as well.
        if (SDL_GameControllerAddMapping(line.c_str() + start) < 0) {
            if (skipped++ == 0) firstSkipped = number;
        }
    }
    if (skipped == 0) return {};
    return file.string() + ": skipped " + std::to_string(skipped) + " malformed line" +
           (skipped == 1 ? "" : "s") + " (the first is line " + std::to_string(firstSkipped) + ")";
}

void SdlInput::setWindowSize(int width, int height) {
    // At least 1, so that a zero or negative size cannot collapse or mirror touch positions.
    state_->width = std::max(width, 1);
    state_->height = std::max(height, 1);
}

std::size_t SdlInput::gamepadCount() const {
    return state_->pads.size();
}

// Returns true for recognised input events even when they change nothing, such as a key without a
// name or a mouse event that SDL made from a touch.
bool SdlInput::handle(const SDL_Event& event) {
    State& s = *state_;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat sends further key-down events for a key already held; they carry no change.
        if (event.key.repeat) return true;
        const std::string_view name = keyName(event.key.keysym.scancode);
        if (!name.empty()) s.setHeld("<Keyboard>/" + std::string(name), event.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true; // touches arrive as finger events
        s.input.setControl("<Mouse>/position",
                           {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        const std::string_view name = mouseButtonName(event.button.button);
        if (!name.empty()) s.setHeld(name, event.type == SDL_MOUSEBUTTONDOWN);
        // A button event has its own coordinates, so the position is updated even if no motion
        // event came before it.
        s.input.setControl("<Mouse>/position",
                           {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
        // SDL reverses the values when the system scrolls "naturally"; multiplying by -1 turns
        // them back, so a flipped preciseY of 1.5 becomes -1.5.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // Added rather than set, because several wheel events can arrive within one frame.
        s.input.addDelta("<Mouse>/scroll", {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here; the pad is known by its instance id from now on.
        s.open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Unlike in the added event, `which` is already the instance id here.
        s.removePad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const std::string_view name = buttonName(event.cbutton.button);
        if (!name.empty())
            s.setPadControl(event.cbutton.which, name, event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const SDL_JoystickID instance = event.caxis.which;
        // Creates the entry for a pad not seen before. The reference stays good through
        // setPadControl, since inserting into a std::map does not move its elements.
        State::Pad& pad = s.pads[instance];
        const float value = axisValue(event.caxis.value);
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pad.leftStick.x = value;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's stick axes grow downwards; the sign is turned so that pushing up reads
            // positive.
            pad.leftStick.y = -value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            pad.rightStick.x = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            pad.rightStick.y = -value;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Triggers rest at 0 and have no dead zone, so they are sent at once and skip the
            // stick code below.
            s.setPadControl(instance, "<Gamepad>/leftTrigger", std::max(value, 0.0f));
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            s.setPadControl(instance, "<Gamepad>/rightTrigger", std::max(value, 0.0f));
            return true;
        default:
            return true;
        }
        // Only the four stick axes get here. Either axis sends the whole stick again, joining the
        // new value with the other axis as last reported.
        const bool left =
            event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
        s.setPadControl(instance, left ? "<Gamepad>/leftStick" : "<Gamepad>/rightStick",
                        deadzone(left ? pad.leftStick : pad.rightStick));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true; // the mouse, already followed as such
        s.touch(event.tfinger, event.type == SDL_FINGERDOWN, event.type == SDL_FINGERUP);
        return true;
    case SDL_WINDOWEVENT:
        // Keys released while another window has the focus never reach us: let go of everything.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.releaseAll();
        return false;
    default:
        return false;
    }
}

// Names keys by scancode, the physical position, so the result does not change with the keyboard
// layout. The views point at string literals and stay valid.
std::string_view SdlInput::keyName(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
        // The letter scancodes are consecutive: SDL_SCANCODE_C is 2 past A and picks "c".
        return letters.substr(static_cast<std::size_t>(scancode - SDL_SCANCODE_A), 1);
    }
    switch (scancode) {
    // The digits cannot use the same offset trick from "digit0", since SDL places 0 after 9.
    case SDL_SCANCODE_1:
        return "digit1";
    case SDL_SCANCODE_2:
        return "digit2";
    case SDL_SCANCODE_3:
        return "digit3";
    case SDL_SCANCODE_4:
        return "digit4";
    case SDL_SCANCODE_5:
        return "digit5";
    case SDL_SCANCODE_6:
        return "digit6";
    case SDL_SCANCODE_7:
        return "digit7";
    case SDL_SCANCODE_8:
        return "digit8";
    case SDL_SCANCODE_9:
        return "digit9";
    case SDL_SCANCODE_0:
        return "digit0";
    case SDL_SCANCODE_F1:
        return "f1";
    case SDL_SCANCODE_F2:
        return "f2";
    case SDL_SCANCODE_F3:
        return "f3";
    case SDL_SCANCODE_F4:
        return "f4";
    case SDL_SCANCODE_F5:
        return "f5";
    case SDL_SCANCODE_F6:
        return "f6";
    case SDL_SCANCODE_F7:
        return "f7";
    case SDL_SCANCODE_F8:
        return "f8";
    case SDL_SCANCODE_F9:
        return "f9";
    case SDL_SCANCODE_F10:
        return "f10";
    case SDL_SCANCODE_F11:
        return "f11";
    case SDL_SCANCODE_F12:
        return "f12";
    case SDL_SCANCODE_SPACE:
        return "space";
    case SDL_SCANCODE_RETURN:
        return "enter";
    case SDL_SCANCODE_ESCAPE:
        return "escape";
    case SDL_SCANCODE_TAB:
        return "tab";
    case SDL_SCANCODE_BACKSPACE:
        return "backspace";
    case SDL_SCANCODE_LEFT:
        return "leftArrow";
    case SDL_SCANCODE_RIGHT:
        return "rightArrow";
    case SDL_SCANCODE_UP:
        return "upArrow";
    case SDL_SCANCODE_DOWN:
        return "downArrow";
    case SDL_SCANCODE_LSHIFT:
        return "leftShift";
    case SDL_SCANCODE_RSHIFT:
        return "rightShift";
    case SDL_SCANCODE_LCTRL:
        return "leftCtrl";
    case SDL_SCANCODE_RCTRL:
        return "rightCtrl";
    case SDL_SCANCODE_LALT:
        return "leftAlt";
    case SDL_SCANCODE_RALT:
        return "rightAlt";
    // SDL's GUI keys are the Windows or Command keys.
    case SDL_SCANCODE_LGUI:
        return "leftMeta";
    case SDL_SCANCODE_RGUI:
        return "rightMeta";
    case SDL_SCANCODE_CAPSLOCK:
        return "capsLock";
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return "numLock";
    case SDL_SCANCODE_SCROLLLOCK:
        return "scrollLock";
    case SDL_SCANCODE_PRINTSCREEN:
        return "printScreen";
    case SDL_SCANCODE_PAUSE:
        return "pause";
    case SDL_SCANCODE_APPLICATION:
        return "contextMenu";
    case SDL_SCANCODE_INSERT:
        return "insert";
    case SDL_SCANCODE_DELETE:
        return "delete";
    case SDL_SCANCODE_HOME:
        return "home";
    case SDL_SCANCODE_END:
        return "end";
    case SDL_SCANCODE_PAGEUP:
        return "pageUp";
    case SDL_SCANCODE_PAGEDOWN:
        return "pageDown";
    case SDL_SCANCODE_MINUS:
        return "minus";
    case SDL_SCANCODE_EQUALS:
        return "equals";
    case SDL_SCANCODE_LEFTBRACKET:
        return "leftBracket";
    case SDL_SCANCODE_RIGHTBRACKET:
        return "rightBracket";
    case SDL_SCANCODE_BACKSLASH:
        return "backslash";
    case SDL_SCANCODE_SEMICOLON:
        return "semicolon";
    case SDL_SCANCODE_APOSTROPHE:
        return "quote";
    case SDL_SCANCODE_GRAVE:
        return "backquote";
    case SDL_SCANCODE_COMMA:
        return "comma";
    case SDL_SCANCODE_PERIOD:
        return "period";
    case SDL_SCANCODE_SLASH:
        return "slash";
    case SDL_SCANCODE_KP_0:
        return "numpad0";
    case SDL_SCANCODE_KP_1:
        return "numpad1";
    case SDL_SCANCODE_KP_2:
        return "numpad2";
    case SDL_SCANCODE_KP_3:
        return "numpad3";
    case SDL_SCANCODE_KP_4:
        return "numpad4";
    case SDL_SCANCODE_KP_5:
        return "numpad5";
    case SDL_SCANCODE_KP_6:
        return "numpad6";
    case SDL_SCANCODE_KP_7:
        return "numpad7";
    case SDL_SCANCODE_KP_8:
        return "numpad8";
    case SDL_SCANCODE_KP_9:
        return "numpad9";
    case SDL_SCANCODE_KP_ENTER:
        return "numpadEnter";
    case SDL_SCANCODE_KP_PLUS:
        return "numpadPlus";
    case SDL_SCANCODE_KP_MINUS:
        return "numpadMinus";
    case SDL_SCANCODE_KP_MULTIPLY:
        return "numpadMultiply";
    case SDL_SCANCODE_KP_DIVIDE:
        return "numpadDivide";
    case SDL_SCANCODE_KP_PERIOD:
        return "numpadPeriod";
    case SDL_SCANCODE_KP_EQUALS:
        return "numpadEquals";
    // handle() sets no control for an empty name.
    default:
        return {};
    }
}

} // namespace tw
