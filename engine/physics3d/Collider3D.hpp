#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace tw {

class Physics3DWorld;

/// Base of the 3D colliders. While enabled, a collider is part of the runtime's Physics3DWorld
/// (when there is one), posed by its object's world transform.
class Collider3D : public Component {
public:
    /// How the world treats a collider: solid static geometry, a trigger volume that reports what
    /// enters it (and blocks nothing), or a moving character capsule.
    enum class Kind { Static, Trigger, Character };

    Collider3D();
    ~Collider3D() override;

    virtual Kind kind() const { return Kind::Static; }

    void onEnable() override;
    void onDisable() override;

    /// The collision object in the world, or null while the collider is out of it or has no shape.
    btCollisionObject* collisionObject() const { return body_.get(); }

protected:
    /// A Bullet shape for the collider's current data, or null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> makeShape() = 0;
    /// Whether data the shape was made from has changed behind the collider's back (checked
    /// before each world update).
    virtual bool shapeOutdated() const { return false; }
    /// The data changed: the world makes a new shape before its next query or step.
    void shapeChanged() { shapeStale_ = true; }

private:
    friend class Physics3DWorld;

    Physics3DWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> body_;
    bool shapeStale_ = true;
    std::uint64_t poseStamp_ = ~std::uint64_t{0};
};

} // namespace tw
