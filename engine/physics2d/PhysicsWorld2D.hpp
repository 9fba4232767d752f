#pragma once

#include "engine/core/LayerMask.hpp"
#include "engine/core/System.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <vector>

class b2Body;
class b2World;

namespace tw {

class Runtime;
class Collider2D;
class Rigidbody2D;

/// The 2D physics world: the one place that talks to the physics library. Every fixed step it
///  1. brings bodies and colliders up to date with their components and with transforms written by code
///     (a teleport, a child of a moving parent, a rotation by code reach the body before the step); only
///     colliders that reported a change since the last step are looked at, unless bodies came or went,
///     a body changed type or objects were re-parented,
///  2. applies the forces added since the last step, steps the world (gravity and step length from the
///     project settings),
///  3. writes body poses back to the transforms, and
///  4. dispatches the contact calls collected during the step: trigger enter, stay (every later step while
///     the overlap lasts) and leave; collision begin and end.
/// Handlers may add forces, move, create or remove objects and start sequences: bodies are only made and
/// destroyed outside the library's step. Disabling or removing a collider (or deactivating its object)
/// sends its leave and end calls at once. During a scene teardown no contact calls are made.
class PhysicsWorld2D : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Physics; }
    explicit PhysicsWorld2D(Runtime& runtime);
    ~PhysicsWorld2D() override;

    void fixedStep(Runtime& runtime, double dt) override;

    /// The first collider on a layer of `mask` that overlaps the circle (triggers included), or null.
    Collider2D* overlapCircle(glm::vec2 center, float radius, LayerMask mask);
    /// Every such collider, each once, in a fixed order.
    std::vector<Collider2D*> overlapCircleAll(glm::vec2 center, float radius, LayerMask mask);
    /// Whether the two colliders are in contact (as reported by the last contact calls).
    bool isTouching(const Collider2D& a, const Collider2D& b) const;

    /// Fixed steps taken so far.
    long long stepCount() const;
    /// Bodies in the library's world (rigid bodies and the static bodies of lone colliders); for tests.
    std::size_t bodyCount() const;
    /// The library's world itself, read-only: benchmarks rebuild it bare to compare step costs.
    const b2World& libraryWorld() const;
    /// The library's body made for `body`, or null while it has none.
    const b2Body* libraryBody(const Rigidbody2D& body) const;

    // Called by the components.
    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    /// Drops a collider without any contact calls (its component is being destroyed).
    void forgetCollider(Collider2D& collider);
    /// The collider's world pose may have changed (its object or an ancestor was moved or re-parented).
    void colliderMoved(Collider2D& collider);
    /// The collider's shape or material may have changed.
    void colliderChanged(Collider2D& collider);
    glm::vec2 velocity(const Rigidbody2D& body) const;
    void setVelocity(Rigidbody2D& body, glm::vec2 velocity);
    float angularVelocity(const Rigidbody2D& body) const;
    void setAngularVelocity(Rigidbody2D& body, float degreesPerSecond);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tw
