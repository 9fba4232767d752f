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

/// Nearest integer, halves to the even one (the default rounding mode).
inline float roundHalfEven(float x) {
    return std::nearbyint(x);
}

} // namespace tw::terrain_math
