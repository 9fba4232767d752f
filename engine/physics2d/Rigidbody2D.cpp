/*
 * Routes a body's motion to the physics world while it is registered there, and to its own members
 * otherwise. onEnable looks the world up and adds the body; onDisable removes it and clears the
 * pointer. That pointer alone decides which side velocity reads and writes reach.
 */
#include "engine/physics2d/Rigidbody2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"

namespace tw {

void Rigidbody2D::describe(Fields<Rigidbody2D>& f) {
    f.field("bodyType", &Rigidbody2D::bodyType)
        .field("mass", &Rigidbody2D::mass, limit::positive(1e5))
        .field("gravityScale", &Rigidbody2D::gravityScale, limit::range(-100.0, 100.0))
        .field("linearDrag", &Rigidbody2D::linearDrag, limit::nonNegative(1000.0))
        .field("angularDrag", &Rigidbody2D::angularDrag, limit::nonNegative(1000.0))
        .field("fixedRotation", &Rigidbody2D::fixedRotation);
}

// Covers destruction while still enabled; after onDisable the pointer is null, so the body is not
// removed twice.
Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody2D::onEnable() {
    world_ = runtime().system<PhysicsWorld2D>();
    // If the lookup gives null, the body stays unregistered and velocities keep using its own
    // members.
    if (world_) world_->addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (world_) world_->removeBody(*this);
    world_ = nullptr;
}

glm::vec2 Rigidbody2D::velocity() const {
    return world_ ? world_->velocity(*this) : velocity_;
}

void Rigidbody2D::setVelocity(glm::vec2 velocity) {
    if (world_)
        world_->setVelocity(*this, velocity);
    else
        velocity_ = velocity;
}

float Rigidbody2D::angularVelocity() const {
    return world_ ? world_->angularVelocity(*this) : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (world_)
        world_->setAngularVelocity(*this, degreesPerSecond);
    else
        angularVelocity_ = degreesPerSecond;
}

} // namespace tw
