/*
 * Each frame this finds the target, works out where the camera should come to rest, and moves the
 * component's own object part or all of the way there. follow and snap share findTarget and goal,
 * so both head for the same point; only follow spreads the move over time.
 */
#include "engine/camera/CameraFollow2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cmath>

namespace tw {

void CameraFollow2D::describe(Fields<CameraFollow2D>& f) {
    f.field("target", &CameraFollow2D::target)
        .field("targetTag", &CameraFollow2D::targetTag)
        .field("offset", &CameraFollow2D::offset, limit::coordinates())
        .field("deadZone", &CameraFollow2D::deadZone, limit::nonNegative(kWorldCoordinateLimit))
        .field("damping", &CameraFollow2D::damping, limit::nonNegative(1000.0))
        .field("useBounds", &CameraFollow2D::useBounds)
        .field("boundsMin", &CameraFollow2D::boundsMin, limit::coordinates())
        .field("boundsMax", &CameraFollow2D::boundsMax, limit::coordinates())
        .operation("snap", &CameraFollow2D::snap);
}

SceneObject* CameraFollow2D::findTarget() {
    if (!target && !targetTag.empty()) target.reset(runtime().findWithTag(targetTag));
    return target.get();
}

// Each axis is handled alone: with camera 0, aim 5 and zone 2 the gap exceeds the zone, so the
// goal is 3 and the aim ends on the zone's edge.
glm::vec2 CameraFollow2D::goal(glm::vec2 camera, glm::vec2 aim) const {
    glm::vec2 g = camera;
    for (int axis = 0; axis < 2; ++axis) {
        const float gap = aim[axis] - camera[axis];
        const float zone = std::max(deadZone[axis], 0.0f);
        if (gap > zone)
            g[axis] = aim[axis] - zone;
        else if (gap < -zone)
            g[axis] = aim[axis] + zone;
    }
    // Sorting the corners first keeps the clamp valid when they are given in swapped order.
    if (useBounds) g = glm::clamp(g, glm::min(boundsMin, boundsMax), glm::max(boundsMin, boundsMax));
    return g;
}

void CameraFollow2D::follow(float dt) {
    SceneObject* t = findTarget();
    if (!t || dt <= 0.0f) return;
    Transform& tf = transform();
    const glm::vec2 camera = tf.position2D();
    const glm::vec2 g = goal(camera, t->transform().position2D() + offset);
    // Exponential easing keeps the pace independent of frame rate: dt equal to damping closes
    // about 63% of the gap. Zero damping must skip the division.
    const float k = damping > 0.0f ? 1.0f - std::exp(-dt / damping) : 1.0f;
    const glm::vec2 next = camera + (g - camera) * k;
    if (next != camera) tf.setPosition2D(next);
}

void CameraFollow2D::snap() {
    if (SceneObject* t = findTarget())
        transform().setPosition2D(goal(transform().position2D(), t->transform().position2D() + offset));
}

void CameraFollow2D::onFrame() {
    follow(static_cast<float>(runtime().deltaTime()));
}

} // namespace tw
