#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

union SDL_Event;

namespace tw {

class InputSystem;

/// Turns SDL events into control changes of an InputSystem: keyboard keys by physical position
/// ("<Keyboard>/a" is the key where A sits on a US layout), the mouse, game controllers plugged in and
/// out at any time, and touches. Needs no window; opening a game controller needs SDL's game-controller
/// subsystem, and controllers it could not open are still followed by their events.
///
/// Positions are window pixels from the top left, y down: "<Mouse>/position",
/// "<Touchscreen>/touchN/position". "<Mouse>/scroll" holds one frame's wheel movement (y up).
/// Several game controllers all drive "<Gamepad>": each control reads the strongest of them. Sticks
/// have a radial dead zone (0.125 … 0.925 rescaled to 0 … 1) and read y up.
class SdlInput {
public:
    explicit SdlInput(InputSystem& input);
    /// Closes the game controllers it opened; destroy it before SDL_Quit.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Translates one event; false when it is not an input event.
    bool handle(const SDL_Event& event);
    /// The window size in pixels, to place touches (SDL gives them from 0 to 1). 1 × 1 until set.
    void setWindowSize(int width, int height);
    /// Game controllers present: plugged in, or heard from, and not removed.
    std::size_t gamepadCount() const;

    /// Our key name for an SDL scancode; empty for keys we do not name.
    static std::string_view keyName(int scancode);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tw
