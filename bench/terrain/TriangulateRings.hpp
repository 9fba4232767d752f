#pragma once

#include "tests/terrain/RingShapes.hpp"

#include <cmath>
#include <random>
#include <vector>

namespace tw::bench {

/// The benchmark's rings: 0 a random star, 1 a spiral band of four turns, 2 a circle.
inline std::vector<glm::vec3> makeRing(int shape, int n) {
    std::mt19937 rng(12345);
    switch (shape) {
    case 0:
        return tw::test::starRing(rng, n);
    case 1:
        return tw::test::spiralRing(n, 4.0f);
    default: {
        std::vector<glm::vec3> ring;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * float(i) / float(n);
            ring.emplace_back(std::cos(a), std::sin(a), 0.0f);
        }
        return ring;
    }
    }
}

inline const char* shapeName(int shape) {
    return shape == 0 ? "star" : shape == 1 ? "spiral" : "circle";
}

} // namespace tw::bench
