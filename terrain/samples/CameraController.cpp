/*
 * Moves the camera every frame: x is copied from the target, y closes part of the gap and z stays
 * as placed. Without a target at start the component switches itself off.
 */
#include "terrain/samples/CameraController.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"

#include <algorithm>

namespace tw {

void CameraController::describe(Fields<CameraController>& f) {
    f.field("Target", &CameraController::Target);
}

void CameraController::onStart() {
    if (!Target) setEnabled(false);
    if (auto* camera = getComponent<Camera>())
        camera->transparencySortMode = TransparencySortMode::Orthographic;
}

void CameraController::onFrame() {
    if (!Target) return;
    const glm::vec3 target = Target->transform().position();
    const glm::vec3 at = transform().position();
    // A frame of 0.1 s closes 0.15 of the gap. The clamp stops frames longer than 2/3 s from
    // overshooting the target.
    const float t = std::clamp(static_cast<float>(runtime().deltaTime()) * HeightFollow, 0.0f, 1.0f);
    transform().setPosition({target.x, at.y + (target.y - at.y) * t, at.z});
}

} // namespace tw
