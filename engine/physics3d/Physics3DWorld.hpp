#pragma once

#include "engine/core/System.hpp"
#include "engine/physics3d/RaycastHit.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace tw {

class Collider3D;

/// The 3D physics world (Bullet): holds the enabled 3D colliders, keeps their shapes and poses in
/// step with their components and transforms, and steps once per fixed step. After each step it
/// sends onTriggerEnter3D for every character mover that has come to overlap a trigger volume,
/// to the components of both objects.
class Physics3DWorld : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Physics; }
    Physics3DWorld();
    ~Physics3DWorld() override;
    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    void fixedStep(Runtime& rt, double dt) override;

    /// Brings every collider's shape and pose up to date (queries call this first).
    void sync();
    /// The Bullet world, for queries; call sync() before using it outside a step.
    btDiscreteDynamicsWorld& world() { return *world_; }
    std::size_t colliderCount() const { return colliders_.size(); }

    /// The nearest collider along the ray from `origin` in `direction`, up to `maxDistance`
    /// (infinity: no limit). Trigger volumes are passed through unless `hitTriggers`, and a
    /// character capsule holding the origin does not stop the ray.
    bool raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), bool hitTriggers = false);

    void add(Collider3D& collider);
    void remove(Collider3D& collider);

private:
    void rebuild(Collider3D& collider);
    void reportTriggerEntries();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Collider3D*> colliders_;
    // (trigger, character) pairs overlapping at the last check.
    std::set<std::pair<const Collider3D*, const Collider3D*>> inside_;
};

} // namespace tw
