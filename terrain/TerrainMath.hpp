#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace tw::terrain_math {

/// v / |v|, or zero when |v| is tiny (below 1e-5).
template <class V> V normalizedOrZero(const V& v) {
    const float len = std::sqrt(glm::dot(v, v));
    return len > 1e-5f ? v / len : V(0.0f);
}

/// Unsigned angle between two vectors in degrees; 0 when either is (nearly) zero.
inline float angleDegrees(glm::vec2 from, glm::vec2 to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    const float dot = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(dot))) * 57.29578f;
}

/// `angleDegrees(direction, v) < degrees`, for many v against one direction. Away from the
/// threshold a comparison of cosines decides; within 1e-5 of it (far wider than any rounding of
/// the arc cosine or of the degree conversion) the angle itself is computed, so the answer is
/// always that of the plain comparison.
class WithinAngle {
public:
    WithinAngle(glm::vec2 direction, float degrees)
        : direction_(direction), degrees_(degrees),
          cosine_(std::cos(static_cast<double>(degrees) * 0.017453292519943295)),
          fast_(degrees > 0.5f && degrees < 179.5f) {}

    bool operator()(glm::vec2 v) const {
        const float denominator = std::sqrt(glm::dot(direction_, direction_) * glm::dot(v, v));
        if (denominator < 1e-15f) return 0.0f < degrees_;
        const float dot = std::clamp(glm::dot(direction_, v) / denominator, -1.0f, 1.0f);
        if (fast_) {
            if (dot > cosine_ + 1e-5) return true;
            if (dot < cosine_ - 1e-5) return false;
        }
        return static_cast<float>(std::acos(static_cast<double>(dot))) * 57.29578f < degrees_;
    }

private:
    glm::vec2 direction_;
    float degrees_;
    double cosine_;
    bool fast_;
};

/// Nearest integer, halves to the even one (the default rounding mode).
inline float roundHalfEven(float x) {
    return std::nearbyint(x);
}

} // namespace tw::terrain_math
