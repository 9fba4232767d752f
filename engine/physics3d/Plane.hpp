#pragma once

#include "engine/physics3d/Ray.hpp"

#include <glm/glm.hpp>

#include <cmath>
#include <limits>

namespace tw {

/// The plane of points p with dot(normal, p) + distance = 0.
struct Plane {
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    float distance = 0.0f;

    Plane() = default;
    /// The plane through `point` with the (normalised) `normal_`.
    Plane(glm::vec3 normal_, glm::vec3 point)
        : normal(glm::normalize(normal_)), distance(-glm::dot(normal, point)) {}

    /// Distance along the ray to the plane: true only when the hit lies ahead of the origin. A ray
    /// parallel to the plane gives false with `enter` 0; one pointing away gives false with its
    /// (negative) distance behind the origin.
    bool raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        const float from = -glm::dot(ray.origin, normal) - distance;
        if (std::fabs(along) < std::numeric_limits<float>::epsilon()) {
            enter = 0.0f;
            return false;
        }
        enter = from / along;
        return enter > 0.0f;
    }
};

} // namespace tw
