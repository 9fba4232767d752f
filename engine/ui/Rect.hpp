#pragma once

#include <glm/glm.hpp>

namespace tw {

/// An axis-aligned rectangle (canvas units or pixels, y up).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect scaled(float s) const { return {min * s, max * s}; }
    static Rect around(glm::vec2 center, glm::vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
};

} // namespace tw
