/*
 * Turns input into a velocity each frame and passes it to the character mover, whose contact flags
 * choose the grounded or airborne branch of the next frame. Hit callbacks store the last contact
 * point, which the ground probe falls back on.
 */
#include "terrain/samples/Player.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "terrain/samples/SampleInput.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics3d/CharacterMover3D.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

#include <cmath>

namespace tw {

namespace {

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float angleBetween(glm::vec3 a, glm::vec3 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

} // namespace

void Player::describe(Fields<Player>& f) {
    f.field("MoveSpeed", &Player::MoveSpeed)
        .field("SlideLimit", &Player::SlideLimit)
        .field("SlideSpeed", &Player::SlideSpeed)
        .field("AntiBumpFactor", &Player::AntiBumpFactor)
        .field("JumpForce", &Player::JumpForce)
        .field("JumpTime", &Player::JumpTime)
        .field("AdditionalJumpForce", &Player::AdditionalJumpForce);
}

void Player::onStart() {
    _controller.reset(getComponent<CharacterMover3D>());
}

void Player::onCharacterHit(const CharacterHit& hit) {
    _contactPoint = hit.point;
}

glm::vec3 Player::groundNormal(float radius) const {
    auto* world = runtime().system<Physics3DWorld>();
    if (!world) return glm::vec3(0.0f);
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    RaycastHit hit;
    // A short ray from the centre comes first. On a miss, the second starts one unit above the
    // last contact point, which may lie off to the side of the centre.
    if (world->raycast(transform().position(), down, hit, radius * 1.5f)) return hit.normal;
    if (world->raycast(_contactPoint + glm::vec3(0.0f, 1.0f, 0.0f), down, hit)) return hit.normal;
    return glm::vec3(0.0f);
}

void Player::onFrame() {
    if (!_controller) return;
    CharacterMover3D& controller = *_controller;
    const float dt = static_cast<float>(runtime().deltaTime());
    const float now = static_cast<float>(runtime().time());
    const float radius = controller.radius;
    // Control is read as the previous frame left it, so the first frame after a slide still
    // ignores the horizontal axis.
    const float h = _playerControl ? SampleInput::axis(runtime(), "Horizontal") : 0.0f;

    if (_grounded) {
        glm::vec3 normal = groundNormal(radius);
        // With no ground found the normal is zero and its angle 0, which counts as walkable for
        // any SlideLimit from 0 up.
        if (angleBetween(normal, glm::vec3(0.0f, 1.0f, 0.0f)) > SlideLimit) {
            // Down the slope: the normal mirrored in the ground plane, less its part along the normal.
            normal = glm::normalize(normal);
            // On a 60 degree slope the normal (0.87, 0.5, 0) mirrors to (0.87, -0.5, 0). Removing
            // the part along the normal leaves (0.43, -0.75, 0), which points straight down the
            // slope.
            glm::vec3 dir{normal.x, -normal.y, normal.z};
            dir -= normal * glm::dot(dir, normal);
            const float len = glm::length(dir);
            // A vertical wall's normal leaves nothing after the subtraction, so the length is
            // checked before dividing.
            _moveSpeedDirection = len > 1e-6f ? dir / len * SlideSpeed : glm::vec3(0.0f);
            _playerControl = false;
        } else {
            _moveSpeedDirection = {h * MoveSpeed, -AntiBumpFactor, 0.0f};
            _playerControl = true;
        }
        // Comes after the slope test, so a sliding runner cannot jump, and the jump speed replaces
        // the downward push set above.
        if (now - _lastJumpTime > JumpTime && SampleInput::axis(runtime(), "Jump") > 0.0f && _playerControl) {
            _lastJumpTime = now;
            _moveSpeedDirection.y = JumpForce;
        }
    } else {
        _playerControl = true;
        if (_moveSpeedDirection.y > 0.0f)
            _moveSpeedDirection.y += SampleInput::axis(runtime(), "Jump") * AdditionalJumpForce * dt;
        _moveSpeedDirection.x = h * MoveSpeed;
    }

    // On the ground this does not build up, because the vertical speed is set afresh each frame.
    _moveSpeedDirection += glm::vec3(0.0f, -Gravity, 0.0f) * dt;

    const unsigned flags = controller.move(_moveSpeedDirection * dt);
    _grounded = (flags & CharacterMover3D::Below) != 0;
    // Bumping a ceiling sends the runner down at half speed: 8 becomes -4.
    if (flags & CharacterMover3D::Above) _moveSpeedDirection.y = -0.5f * std::fabs(_moveSpeedDirection.y);
}

} // namespace tw
