/*
 * Adds both camera components to the runtime's component registry, each under its class name as a
 * string.
 */
#include "game/camera/CameraModule.hpp"

#include "engine/core/Runtime.hpp"
#include "game/camera/ScrollBackground.hpp"
#include "game/camera/newcamfollow.hpp"

namespace tw {

void registerGameCamera(Runtime& runtime) {
    runtime.registry().add<newcamfollow>("newcamfollow");
    runtime.registry().add<ScrollBackground>("ScrollBackground");
}

} // namespace tw
