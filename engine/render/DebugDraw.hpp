#pragma once

#include <glm/glm.hpp>

#include <span>

namespace tw {

/// Lines and circles in world space that debugging tools draw over the scene.
class DebugDraw {
public:
    virtual ~DebugDraw() = default;
    virtual void line(glm::vec2 a, glm::vec2 b, glm::vec4 color) = 0;
    virtual void circle(glm::vec2 center, float radius, glm::vec4 color) = 0;
    /// A closed outline through `points`.
    void polygon(std::span<const glm::vec2> points, glm::vec4 color) {
        for (std::size_t i = 0; i < points.size(); ++i)
            line(points[i], points[(i + 1) % points.size()], color);
    }
};

} // namespace tw
