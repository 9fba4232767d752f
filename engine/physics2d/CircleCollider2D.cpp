/*
 * Hands physics a disc as a local centre and radius, and reports each radius set from code.
 */
#include "engine/physics2d/CircleCollider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void CircleCollider2D::describe(Fields<CircleCollider2D>& f) {
    describeCommon(f);
    f.field("radius", &CircleCollider2D::radius_, limit::positive(kObjectSizeLimit));
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    changed();
}

ColliderShape2D CircleCollider2D::shape() const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Circle;
    s.center = offset();
    s.radius = radius_;
    return s;
}

// Compares exactly, and also expects no points because shape() leaves them empty; a missed
// difference would leave the old fixtures in place.
bool CircleCollider2D::hasShape(const ColliderShape2D& built) const {
    return built.kind == ColliderShape2D::Kind::Circle && built.center == offset() &&
           built.radius == radius_ && built.points.empty();
}

} // namespace tw
