/*
 * Each fixed step computes a goal from the current positions of camera and target, then moves the
 * camera part of the way to it.
 */
#include "game/camera/newcamfollow.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void newcamfollow::describe(Fields<newcamfollow>& f) {
    f.field("interpVelocity", &newcamfollow::interpVelocity)
        .field("minDistance", &newcamfollow::minDistance)
        .field("followDistance", &newcamfollow::followDistance)
        .field("target", &newcamfollow::target)
        .field("offset", &newcamfollow::offset);
}

void newcamfollow::onStart() {
    targetPos = transform().position();
}

void newcamfollow::onFixedStep() {
    if (!target) return;
    const float dt = static_cast<float>(runtime().fixedStep());
    const glm::vec3 p = transform().position();
    const glm::vec3 t = target->transform().position();
    // The direction to the target in the camera's plane: the target's own depth on both sides.
    const glm::vec3 d(t.x - p.x, t.y - p.y, t.z - t.z);
    const float length = glm::length(d);
    interpVelocity = length * 35.0f;
    // At the target the length is zero and dividing by it would give NaN; a zero direction leaves
    // only the offset acting.
    const glm::vec3 n = length > 1e-5f ? d / length : glm::vec3(0.0f);
    // With a 0.02 s step this is 35 × 0.02 × 5 = 3.5 times the distance; the quarter taken below
    // makes it 0.875.
    targetPos = p + ((n * interpVelocity) * dt) * 5.0f;
    const glm::vec3 now = transform().position();
    transform().setPosition(now + ((targetPos + offset) - now) * 0.25f);
}

} // namespace tw
