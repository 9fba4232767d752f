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

/// `angleDegrees(from, to) + offset < threshold`, computed as written in floats. For a bound below
/// 0.2 rad (what smoothing asks) a comparison of the cosine with a short series for the cosine of the
/// bound decides away from it; within 1e-5 of it (an angle margin of at least 5e-5 rad, far wider
/// than any rounding of the sum, the arc cosine or the degree conversion) the angle itself is
/// computed, so the answer is always that of the plain expression.
inline bool angleSumBelow(glm::vec2 from, glm::vec2 to, float offset, float threshold) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    const double bound =
        (static_cast<double>(threshold) - static_cast<double>(offset)) * 0.017453292519943295;
    if (denominator >= 1e-15f && bound > 0.0 && bound < 0.2) {
        const float dot = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
        const double b2 = bound * bound;
        const double cosine = 1.0 - b2 * 0.5 + b2 * b2 / 24.0; // off by less than 1e-7
        if (dot > cosine + 1e-5) return true;
        if (dot < cosine - 1e-5) return false;
    }
    return angleDegrees(from, to) + offset < threshold;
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
