#include "engine/physics2d/EdgeCollider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void EdgeCollider2D::describe(Fields<EdgeCollider2D>& f) {
    describeCommon(f);
    f.field("points", &EdgeCollider2D::points, limit::coordinates());
}

ColliderShape2D EdgeCollider2D::shape() const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Edge;
    s.points.reserve(points.size());
    for (glm::vec2 p : points)
        s.points.push_back(p + offset);
    return s;
}

bool EdgeCollider2D::hasShape(const ColliderShape2D& built) const {
    if (built.kind != ColliderShape2D::Kind::Edge || built.center != glm::vec2(0.0f) ||
        built.radius != 0.0f || built.points.size() != points.size())
        return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (built.points[i] != points[i] + offset) return false;
    return true;
}

} // namespace tw
