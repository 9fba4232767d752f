#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <glm/glm.hpp>

#include <array>
#include <string_view>

namespace tw {

class PhysicsWorld2D;
namespace detail {
struct BodyRecord;
}

/// How a body moves: by forces and collisions, only where code or its velocity puts it, or not at all.
enum class BodyType2D { Dynamic, Kinematic, Static };

template <> struct EnumNames<BodyType2D> {
    static constexpr std::array<std::string_view, 3> names{"Dynamic", "Kinematic", "Static"};
};

/// A 2D rigid body. Colliders on its object and on its descendants (unless a nearer body claims them)
/// move with it. Its fields are read again before every physics step, so code may change them at any time.
class Rigidbody2D : public Component {
public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool fixedRotation = false;

    static void describe(Fields<Rigidbody2D>& f);
    ~Rigidbody2D() override;

    /// Adds a continuous force for the next physics step: over that one step it changes the velocity
    /// by force × step / mass. Forces added before a step are summed; it is never an impulse.
    void addForce(glm::vec2 force) { force_ += force; }
    /// The force summed for the next step.
    glm::vec2 pendingForce() const { return force_; }

    /// World units per second.
    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 velocity);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
    glm::vec2 force_{0.0f};
    // Last known motion: what reads return while no body exists.
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
};

} // namespace tw
