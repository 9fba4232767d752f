/*
 * Finds the camera by its tag and disables only its follow component; if either is missing,
 * nothing happens.
 */
#include "game/progression/camdisable.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/camera/CameraFollow2D.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void camdisable::onStart() {
    SceneObject* cam = runtime().findWithTag("MainCamera");
    auto* follow = cam ? cam->getComponent<CameraFollow2D>() : nullptr;
    if (follow) follow->setEnabled(false);
}

} // namespace tw
