/*
 * Samples world poses at fixed steps and blends the last two for drawing. The transform's change
 * stamp, kept from the latest capture, tells whether that pair still describes it.
 */
#include "engine/render/PoseHistory.hpp"

#include "engine/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace tw {

PoseSample PoseSample::of(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

glm::mat4 PoseSample::matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

PoseSample PoseSample::blend(const PoseSample& a, const PoseSample& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            glm::mix(a.scale, b.scale, t)};
}

void PoseHistory::capture(const Transform& t) {
    const std::uint64_t stamp = t.changeStamp();
    if (captures_ > 0 && stamp == stamp_) {
        // Without this, an object that has stopped would go on blending from its older pose.
        previous_ = current_; // still: nothing to blend across
    } else {
        // The first capture fills both samples alike, so no default pose is ever blended in.
        previous_ = captures_ > 0 ? current_ : PoseSample::of(t);
        current_ = PoseSample::of(t);
    }
    stamp_ = stamp;
    ++captures_;
}

PoseSample PoseHistory::drawPose(const Transform& t, float fraction) const {
    // Blending needs two captures and a transform unwritten since the last one.
    if (captures_ < 2 || t.changeStamp() != stamp_) return PoseSample::of(t);
    return PoseSample::blend(previous_, current_, glm::clamp(fraction, 0.0f, 1.0f));
}

} // namespace tw
