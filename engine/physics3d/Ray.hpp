#pragma once

#include <glm/glm.hpp>

namespace tw {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    /// `direction` is normalised (a zero direction stays zero).
    Ray(glm::vec3 origin_, glm::vec3 direction_) : origin(origin_) {
        const float len = glm::length(direction_);
        direction = len > 0.0f ? direction_ / len : glm::vec3(0.0f);
    }
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace tw
