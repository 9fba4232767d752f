/*
 * Appends each change reported by the input system to a timeline. The listener captures this, so
 * the destructor has to unregister it.
 */
#include "engine/input/InputRecorder.hpp"

#include "engine/input/InputSystem.hpp"

namespace tw {

InputRecorder::InputRecorder(InputSystem& input)
    : input_(input),
      listener_(input.addChangeListener([this](int frame, std::string_view control, InputValue value) {
          timeline_.addControl(frame, std::string(control), value);
      })) {}

InputRecorder::~InputRecorder() {
    input_.removeChangeListener(listener_);
}

} // namespace tw
