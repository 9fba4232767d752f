/*
 * Requests scene 0 on each frame in which escape reads as held.
 */
#include "terrain/samples/SceneController.hpp"

#include "terrain/samples/SampleInput.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void SceneController::onFrame() {
    if (SampleInput::keyHeld(runtime(), "escape")) runtime().requestLoad(0);
}

} // namespace tw
