#pragma once
// Straight-line motion shared by the doors and the path follower.

#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

#include <glm/glm.hpp>

#include <cstdint>

namespace tw {

/// `from` moved toward `to` by at most `maxStep`, arriving exactly at `to` when it is nearer.
inline glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float distance = glm::length(d);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + d / distance * maxStep;
}

/// One move of a door: toward `t1` while `isopen` is 1, toward `t2` while it is 2 (read again after
/// the first test), else nowhere. A missing marker ends the move.
inline void stepDoor(Transform& door, const std::int32_t& isopen, const Ref<SceneObject>& t1,
                     const Ref<SceneObject>& t2, float step) {
    if (isopen == 1) {
        if (!t1) return;
        door.setPosition(moveTowards(door.position(), t1->transform().position(), step));
    }
    if (isopen == 2) {
        if (!t2) return;
        door.setPosition(moveTowards(door.position(), t2->transform().position(), step));
    }
}

} // namespace tw
