/*
 * Exposes the polygon's point ring as a field and builds the collider shape from it.
 */
#include "engine/physics2d/PolygonCollider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void PolygonCollider2D::describe(Fields<PolygonCollider2D>& f) {
    describeCommon(f);
    f.field("points", &PolygonCollider2D::points);
}

ColliderShape2D PolygonCollider2D::shape() const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Polygon;
    s.points.reserve(points.size());
    // Bakes in the offset: point (1, 0) with offset (0, 2) becomes (1, 2).
    for (glm::vec2 p : points)
        s.points.push_back(p + offset);
    return s;
}

} // namespace tw
