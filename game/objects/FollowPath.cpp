/*
 * Drives an object from point to point through a path iterator that onStart obtains. Each fixed
 * step moves toward the current point, measures what is left, and advances the iterator when that
 * is small enough. Without a current point the step does nothing.
 */
#include "game/objects/FollowPath.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "game/objects/Motion.hpp"

#include <algorithm>

namespace tw {

void FollowPath::describe(Fields<FollowPath>& f) {
    f.field("Type", &FollowPath::Type)
        .field("MyPath", &FollowPath::MyPath)
        .field("Speed", &FollowPath::Speed)
        .field("MaxDistanceToGoal", &FollowPath::MaxDistanceToGoal);
}

void FollowPath::logPoint() const {
    const SceneObject* point = currentPoint();
    runtime().log().info(point ? point->name() : "none", &object());
}

void FollowPath::onStart() {
    Log& log = runtime().log();
    if (!MyPath) {
        log.error("Movement Path cannot be null, I must have a path to follow.", &object());
        return;
    }
    pointInPath = MyPath->GetNextPathPoint();
    logPoint();
    // The first advance selects the path's starting point; it does not step past it.
    pointInPath->advance();
    logPoint();
    if (!currentPoint()) {
        log.error("A path must have points in it to follow", &object());
        return;
    }
    transform().setPosition(currentPoint()->transform().position());
}

void FollowPath::onFixedStep() {
    SceneObject* point = currentPoint();
    if (!point) return;
    Transform& self = transform();
    glm::vec3 p = self.position();
    const glm::vec3 goal = point->transform().position();
    const auto dt = static_cast<float>(runtime().fixedStep());
    switch (Type) {
    case MovementType::MoveTowards:
        p = moveTowards(p, goal, dt * Speed);
        self.setPosition(p);
        break;
    case MovementType::LerpTowards:
        // The clamp keeps a large Speed from overshooting: Speed 5 with a 0.02 s step covers a
        // tenth of the remaining way, and Speed 100 lands on the goal.
        p += (goal - p) * std::clamp(dt * Speed, 0.0f, 1.0f);
        self.setPosition(p);
        break;
    default: // an unknown type stands still
        break;
    }
    const glm::vec3 d = goal - p;
    // Uses the position after the move, so arrival counts in the same step. The comparison is
    // strict: a MaxDistanceToGoal of 0 never advances, even exactly on the point.
    if (glm::dot(d, d) < MaxDistanceToGoal * MaxDistanceToGoal)
        pointInPath->advance(); // the move toward the new point starts with the next step
}

} // namespace tw
