/*
 * Looks the input service up on every call and keeps nothing. A missing service gives 0 or false,
 * so callers need no check.
 */
#include "terrain/samples/SampleInput.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"

namespace tw {

float SampleInput::axis(Runtime& runtime, std::string_view name) {
    const auto* input = runtime.service<InputSystem>();
    return input ? input->axis(name) : 0.0f;
}

bool SampleInput::keyHeld(Runtime& runtime, std::string_view key) {
    const auto* input = runtime.service<InputSystem>();
    return input && input->keyHeld(key);
}

} // namespace tw
