/*
 * Links a collider to the physics world while it is enabled: the world pointer is taken on enable
 * and dropped on disable, and setters and pose changes reach physics through it. Without a world,
 * a setter only stores its value.
 */
#include "engine/physics2d/Collider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace tw {

// The pointer is still set only if no disable came first; forgetting drops contacts without leave
// or end calls.
Collider2D::~Collider2D() {
    if (world_) world_->forgetCollider(*this);
}

void Collider2D::onEnable() {
    world_ = runtime().system<PhysicsWorld2D>();
    if (world_) world_->addCollider(*this);
}

void Collider2D::onDisable() {
    if (world_) world_->removeCollider(*this);
    world_ = nullptr;
}

void Collider2D::setOffset(glm::vec2 offset) {
    offset_ = offset;
    changed();
}
void Collider2D::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    changed();
}
void Collider2D::setFriction(float friction) {
    friction_ = friction;
    changed();
}
void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    changed();
}

void Collider2D::changed() {
    if (world_) world_->colliderChanged(*this);
}

void Collider2D::poseChanged() {
    if (world_) world_->colliderMoved(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Starts at its own object, and passes over disabled bodies to one further up.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (Rigidbody2D* rb : o->getComponents<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

} // namespace tw
