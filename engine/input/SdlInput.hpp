#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

union SDL_Event;

namespace tw {

class InputSystem;

/// Turns SDL events into control changes of an InputSystem: keyboard keys by physical position
/// ("<Keyboard>/a" is the key where A sits on a US layout), the mouse, game controllers plugged in and
/// out at any time, and touches. Needs no window. It holds SDL's game-controller subsystem for its
/// lifetime, opens every controller present when it is made and every one plugged in later
/// (SDL_CONTROLLERDEVICEADDED), and closes each on removal; controllers it could not open are still
/// followed by their events.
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
    /// Game controllers opened through SDL and not yet closed.
    std::size_t openGamepadCount() const;

    /// Adds the controller mappings of a gamecontrollerdb.txt file to SDL's built-in ones, line by
    /// line: blank lines, comments and other platforms' lines are passed over, a malformed line is
    /// skipped. Returns one line for the log when lines were skipped or the file cannot be read (a
    /// missing file is not an error), else an empty string.
    static std::string addMappingsFromFile(const std::filesystem::path& file);
    /// The user's mapping file: $XDG_CONFIG_HOME/tumblewick/gamecontrollerdb.txt, else
    /// ~/.config/tumblewick/gamecontrollerdb.txt; empty when neither can be found.
    static std::filesystem::path userMappingFile();

    /// Our key name for an SDL scancode; empty for keys we do not name.
    static std::string_view keyName(int scancode);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tw
