#pragma once

#include <glm/glm.hpp>

namespace tw {

class Collider3D;

/// Where a ray met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    /// Unit normal of the surface at the hit, facing the ray's origin.
    glm::vec3 normal{0.0f};
    /// Distance from the ray's origin to the point.
    float distance = 0.0f;
    Collider3D* collider = nullptr;
};

} // namespace tw
