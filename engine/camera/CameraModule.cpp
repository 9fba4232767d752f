/*
 * Adds the follow camera to the runtime's registry under its class name.
 */
#include "engine/camera/CameraModule.hpp"

#include "engine/camera/CameraFollow2D.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void registerCameraFollow(Runtime& runtime) {
    runtime.registry().add<CameraFollow2D>("CameraFollow2D");
}

} // namespace tw
