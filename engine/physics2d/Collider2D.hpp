#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldLimit.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace tw {

class PhysicsWorld2D;
class Rigidbody2D;
namespace detail {
struct ColliderRecord;
}

/// A collider's geometry in its object's local frame, offset included.
struct ColliderShape2D {
    enum class Kind {
        Circle,  // center, radius
        Box,     // points: four corners of a solid rectangle
        Polygon, // points: a closed simple ring, concave allowed
        Edge,    // points: an open polyline
    };
    Kind kind = Kind::Circle;
    glm::vec2 center{0.0f};
    float radius = 0.0f;
    std::vector<glm::vec2> points;
    bool operator==(const ColliderShape2D&) const = default;
};

/// Base of the 2D colliders. A collider moves with the nearest enabled Rigidbody2D on its object or an
/// ancestor; without one it is static, held at its object's pose. Layers come from its object; the layer
/// collision matrix of the project settings decides which layers touch. Its fields (shape, trigger flag,
/// material) are set through its setters or the field registry, and each write tells physics, which
/// rebuilds only the colliders that changed. Contact calls go to the components of its own object and,
/// when the body sits on an ancestor, to those of the body's object as well. It watches its object's pose,
/// so physics hears of a move by code instead of looking at every transform.
class Collider2D : public Component, private PoseWatcher {
public:
    ~Collider2D() override;

    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Material: Box2D-style mixing, friction sqrt(a·b), bounciness max(a, b).
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// Local geometry, offset applied.
    virtual ColliderShape2D shape() const = 0;
    /// Whether shape() would equal `built`, without making it.
    virtual bool hasShape(const ColliderShape2D& built) const { return shape() == built; }
    /// The body it moves with, or null when it is static.
    Rigidbody2D* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onFieldsWritten() override { changed(); }

protected:
    template <class T> static void describeCommon(Fields<T>& f) {
        f.template field<glm::vec2>("offset", &T::offset_, limit::coordinates())
            .template field<bool>("isTrigger", &T::isTrigger_)
            .template field<float>("friction", &T::friction_, limit::nonNegative(100.0))
            .template field<float>("bounciness", &T::bounciness_, limit::nonNegative(10.0));
    }
    /// Its shape or material may differ from what physics built: looked at again before the next step.
    void changed();

private:
    friend class PhysicsWorld2D;
    void poseChanged() override;
    glm::vec2 offset_{0.0f};
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    PhysicsWorld2D* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

} // namespace tw
