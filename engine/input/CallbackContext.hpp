#pragma once

#include "engine/input/InputValue.hpp"

namespace tw {

class InputAction;

/// Where an action stands. Enabled actions wait, start, perform and cancel; disabled ones read 0.
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// What a started, performed or canceled notification hands its handlers.
struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    InputValue value;

    /// The value as one number: x for 1D actions, the length for 2D ones.
    float readValue() const;
    InputValue readVector2() const { return value; }

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
};

} // namespace tw
