#pragma once

#include "engine/input/DeviceState.hpp"
#include "engine/input/InputActionAsset.hpp"
#include "engine/input/InputValue.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// The game's input: the state of every device and the input-action assets that follow it.
///
/// Devices (SdlInput, ScriptedInput, tests) queue control changes at any time; update(), called once at
/// the start of every frame on the main thread, applies them in the order queued and, after each one,
/// runs the notifications of the actions it moves: asset by asset in the order added, map by map, action
/// by action. Handlers run inside update() on the calling thread. Changes queued by handlers wait for the
/// next frame.
class InputSystem {
public:
    /// Sees every control change that update() applies, with the frame it belongs to.
    using ChangeListener = std::function<void(int frame, std::string_view control, InputValue value)>;

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Queues a new value for a control; applied by the next update().
    void setControl(std::string_view path, InputValue value);
    /// Adds to a control that counts movement within one frame (mouse scroll): the next update() applies
    /// the sum of this frame's additions, and the update after it puts the control back to 0.
    void addDelta(std::string_view path, InputValue delta);

    /// What a control path reads after the last update() (derived parts and wildcards included).
    InputValue control(std::string_view path) const { return state_.read(path); }

    /// Takes an asset; its enabled maps follow the controls from the next update() on.
    InputActionAsset& addAsset(std::unique_ptr<InputActionAsset> asset);
    /// Destroys an asset held here. Called from a handler during update(), the asset stops following the
    /// controls at once and is destroyed when update() ends.
    void destroyAsset(InputActionAsset& asset);
    std::size_t assetCount() const;

    /// Starts a frame: applies the queued changes and runs the notifications.
    void update();
    /// The frame that the next update() starts, counted from 0.
    int frame() const { return frame_; }

    std::size_t addChangeListener(ChangeListener listener);
    void removeChangeListener(std::size_t id);

    /// A named axis: "Horizontal" (-1 … 1: left/right arrows, a/d, the gamepad's d-pad and left stick)
    /// or "Jump" (0 … 1: space, the gamepad's south button). Any other name throws InputError.
    float axis(std::string_view name) const;
    /// Whether a key of "<Keyboard>" is held; an unknown key name throws InputError.
    bool keyHeld(std::string_view key) const;
    /// Whether the key went down during the last update() (even if it also came up again).
    bool keyDown(std::string_view key) const;
    /// Whether the key came up during the last update().
    bool keyUp(std::string_view key) const;

private:
    struct Change {
        std::string path;
        InputValue value;
    };

    void apply(const Change& change);
    void evaluate(std::string_view changedControl);

    DeviceState state_;
    std::vector<Change> pending_;
    std::map<std::string, InputValue, std::less<>> deltas_;
    std::set<std::string, std::less<>> liveDeltas_;
    std::vector<std::unique_ptr<InputActionAsset>> assets_;
    std::vector<std::unique_ptr<InputActionAsset>> retired_;
    std::vector<std::pair<std::size_t, ChangeListener>> listeners_;
    std::size_t nextListener_ = 0;
    std::set<std::string, std::less<>> keysDown_;
    std::set<std::string, std::less<>> keysUp_;
    int frame_ = 0;
    bool updating_ = false;
};

} // namespace tw
