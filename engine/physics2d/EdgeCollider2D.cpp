/*
 * Gives physics an open polyline with the offset already added to each point, so the shape's own
 * centre and radius stay zero.
 */
#include "engine/physics2d/EdgeCollider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void EdgeCollider2D::describe(Fields<EdgeCollider2D>& f) {
    describeCommon(f);
    f.field("points", &EdgeCollider2D::points_, limit::coordinates());
}

void EdgeCollider2D::setPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    changed();
}

ColliderShape2D EdgeCollider2D::shape() const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Edge;
    s.points.reserve(points_.size());
    for (glm::vec2 p : points_)
        s.points.push_back(p + offset());
    return s;
}

// Repeats the same addition as shape(), so unchanged points compare exactly equal; the size test
// comes first to keep the index in range.
bool EdgeCollider2D::hasShape(const ColliderShape2D& built) const {
    if (built.kind != ColliderShape2D::Kind::Edge || built.center != glm::vec2(0.0f) ||
        built.radius != 0.0f || built.points.size() != points_.size())
        return false;
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (built.points[i] != points_[i] + offset()) return false;
    return true;
}

} // namespace tw
