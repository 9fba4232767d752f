/*
 * Describes a box trigger's fields and builds its Bullet shape, shifted by the center.
 */
#include "engine/physics3d/BoxTrigger3D.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/physics3d/OffsetShape.hpp"

#include <btBulletCollisionCommon.h>

namespace tw {

void BoxTrigger3D::describe(Fields<BoxTrigger3D>& f) {
    f.field("size", &BoxTrigger3D::size, limit::nonNegative(kObjectSizeLimit))
        .field("center", &BoxTrigger3D::center, limit::coordinates());
}

std::unique_ptr<btCollisionShape> BoxTrigger3D::makeShape() {
    // Recorded before the early return, so a build that yields no shape is remembered too.
    builtSize_ = size;
    builtCenter_ = center;
    // Bullet takes half extents: size (2, -4, 6) gives (1, 2, 3).
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // One zero axis is enough to return null.
    if (half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) return nullptr;
    return std::make_unique<OffsetShape>(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)),
                                         center);
}

} // namespace tw
