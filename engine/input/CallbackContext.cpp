/*
 * Reduces a notification's value to one number, falling back to x when no action is set.
 */
#include "engine/input/CallbackContext.hpp"

#include "engine/input/InputAction.hpp"

namespace tw {

float CallbackContext::readValue() const {
    return action && action->valueIsVector() ? value.magnitude() : value.x;
}

} // namespace tw
