/*
 * Ties membership in the physics world to being enabled; the destructor also leaves it, because
 * the world keeps raw pointers to its colliders.
 */
#include "engine/physics3d/Collider3D.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

#include <btBulletCollisionCommon.h>

namespace tw {

Collider3D::Collider3D() = default;

Collider3D::~Collider3D() {
    if (world_) world_->remove(*this);
}

void Collider3D::onEnable() {
    if (auto* world = runtime().system<Physics3DWorld>()) world->add(*this);
}

void Collider3D::onDisable() {
    if (world_) world_->remove(*this);
}

} // namespace tw
