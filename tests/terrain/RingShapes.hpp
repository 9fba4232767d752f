#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tw::test {

/// A star-shaped simple ring around the origin: sorted random angles, random radii in [rMin, 1].
inline std::vector<glm::vec3> starRing(std::mt19937& rng, int n, float rMin = 0.25f) {
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), radius(rMin, 1.0f);
    std::vector<float> angles(static_cast<std::size_t>(n));
    for (auto& a : angles)
        a = angle(rng);
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    std::vector<glm::vec3> ring;
    for (float a : angles) {
        const float r = radius(rng);
        ring.emplace_back(r * std::cos(a), r * std::sin(a), 0.0f);
    }
    return ring;
}

/// A simple spiral band: out along an Archimedean arm for `turns` turns, back along a parallel arm.
/// Nearly every inner corner is reflex, which makes ears rare.
inline std::vector<glm::vec3> spiralRing(int n, float turns = 3.0f, float phase = 0.0f) {
    const int half = std::max(n / 2, 2);
    const float total = turns * 6.2831853f;
    const float pitch = 1.0f;                       // radius gained per radian, scaled below
    const float width = 0.45f * 6.2831853f * pitch; // narrower than one turn's spacing
    std::vector<glm::vec3> ring;
    for (int k = 0; k < half; ++k) {
        const float t = total * static_cast<float>(k) / static_cast<float>(half - 1);
        const float r = 1.0f + pitch * t + width;
        ring.emplace_back(r * std::cos(t + phase), r * std::sin(t + phase), 0.0f);
    }
    for (int k = half - 1; k >= 0; --k) {
        const float t = total * static_cast<float>(k) / static_cast<float>(half - 1);
        const float r = 1.0f + pitch * t;
        ring.emplace_back(r * std::cos(t + phase), r * std::sin(t + phase), 0.0f);
    }
    return ring;
}

} // namespace tw::test
