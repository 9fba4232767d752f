#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace tw {

class Transform;

/// A world pose: where a drawn thing stands.
struct PoseSample {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static PoseSample of(const Transform& t);
    glm::mat4 matrix() const;
    static PoseSample blend(const PoseSample& a, const PoseSample& b, float t);
};

/// The poses of one drawn thing at the last two fixed steps, so that rendering can show motion
/// smoothly between steps. A pose changed outside the fixed steps (by a frame handler) is shown as
/// it is, since there is nothing to blend it with.
class PoseHistory {
public:
    /// Called after every fixed step.
    void capture(const Transform& t);
    /// The pose to draw: blended between the last two steps by `fraction` (0..1) when the transform
    /// has not been written since the last capture, else the transform as it is.
    PoseSample drawPose(const Transform& t, float fraction) const;
    void reset() { captures_ = 0; }

private:
    PoseSample previous_;
    PoseSample current_;
    std::uint64_t stamp_ = 0;
    int captures_ = 0;
};

} // namespace tw
