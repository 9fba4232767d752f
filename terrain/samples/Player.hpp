#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <glm/glm.hpp>

namespace tw {

class CharacterMover3D;

/// The sample runner: runs on the "Horizontal" axis, jumps on "Jump", slides down ground steeper
/// than SlideLimit, and falls under its own gravity, moving a capsule character mover every frame.
class Player : public Component {
public:
    float MoveSpeed = 20.0f;
    /// Ground steeper than this many degrees makes the runner slide.
    float SlideLimit = 35.0f;
    float SlideSpeed = 10.0f;
    /// Downward speed kept while grounded, so that the mover stays on slopes.
    float AntiBumpFactor = 1.0f;
    float JumpForce = 10.0f;
    /// Least time in seconds between two jumps.
    float JumpTime = 0.1f;
    /// Extra upward acceleration per unit of held jump input while rising.
    float AdditionalJumpForce = 0.1f;

    /// Downward acceleration, in units per second per second.
    static constexpr float Gravity = 50.0f;

    static void describe(Fields<Player>& f);
    void onStart() override;
    void onFrame() override;
    void onCharacterHit(const CharacterHit& hit) override;

    const glm::vec3& moveSpeedDirection() const { return _moveSpeedDirection; }
    float lastJumpTime() const { return _lastJumpTime; }
    const glm::vec3& contactPoint() const { return _contactPoint; }
    bool grounded() const { return _grounded; }
    bool playerControl() const { return _playerControl; }

private:
    /// The surface normal under the runner; (0, 0, 0) when no ray finds ground.
    glm::vec3 groundNormal(float radius) const;

    Ref<CharacterMover3D> _controller;
    glm::vec3 _moveSpeedDirection{0.0f};
    float _lastJumpTime = 0.0f;
    glm::vec3 _contactPoint{0.0f};
    bool _grounded = false;
    bool _playerControl = false;
};

} // namespace tw
