#pragma once

#include "engine/core/System.hpp"

#include <cstddef>
#include <memory>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace tw {

class Collider3D;

/// The 3D physics world (Bullet): holds the enabled 3D colliders, keeps their shapes and poses in
/// step with their components and transforms, and steps once per fixed step.
class Physics3DWorld : public System {
public:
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

    void add(Collider3D& collider);
    void remove(Collider3D& collider);

private:
    void rebuild(Collider3D& collider);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Collider3D*> colliders_;
};

} // namespace tw
