#pragma once

#include "engine/core/FieldsFwd.hpp"
#include "engine/physics3d/CharacterHit.hpp"
#include "engine/physics3d/Collider3D.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btCapsuleShape;

namespace tw {

/// An upright capsule that scripts move by a displacement: it slides along what it meets instead
/// of passing through it. It does not climb surfaces steeper than `slopeLimit` and does not step
/// up onto ledges; a straight fall onto a surface it could climb stops there, one onto a steeper
/// surface slides off. Falling speed and gravity are the script's business. Between moves it rests
/// `skinWidth` away from surfaces, so that a small move towards a surface it rests on still
/// reports the touch.
///
/// Each move reports where it touched (collisionFlags) and sends one CharacterHit per touched
/// collider to the components of its object (onCharacterHit), after the move. The capsule is a
/// collider in the 3D world as well: trigger volumes see it, and rays from outside hit it.
/// The capsule keeps upright and ignores the object's rotation and scale.
class CharacterMover3D : public Collider3D {
public:
    enum Flags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.5f;
    /// Full height, caps included (at least 2 × radius).
    float height = 2.0f;
    /// Centre of the capsule relative to the object's position, in world units.
    glm::vec3 center{0.0f};
    /// Steepest slope, in degrees from level, that the mover climbs.
    float slopeLimit = 45.0f;
    float skinWidth = 0.08f;

    CharacterMover3D();
    ~CharacterMover3D() override;

    static void describe(Fields<CharacterMover3D>& f);
    Kind kind() const override { return Kind::Character; }

    /// Moves by `motion` (world units) with collision; returns where the move touched (Flags bits).
    unsigned move(glm::vec3 motion);
    /// The flags of the last move.
    unsigned collisionFlags() const { return flags_; }
    /// The last move touched something below.
    bool isGrounded() const { return (flags_ & Below) != 0; }

    /// Centre of the capsule in world space.
    glm::vec3 worldCenter() const;
    /// Whether a world point lies inside the capsule.
    bool contains(glm::vec3 point) const;

protected:
    std::unique_ptr<btCollisionShape> makeShape() override;
    bool shapeOutdated() const override;

private:
    struct Contact;
    float cylinderHeight() const;
    glm::vec3 recoverFromPenetration(glm::vec3 at);
    unsigned classify(glm::vec3 normal) const;

    unsigned flags_ = None;
    std::unique_ptr<btCapsuleShape> sweepShape_; // the capsule grown by skinWidth
    float builtRadius_ = -1.0f, builtHeight_ = -1.0f, builtSkin_ = -1.0f;
    glm::vec3 builtCenter_{0.0f};
};

} // namespace tw
