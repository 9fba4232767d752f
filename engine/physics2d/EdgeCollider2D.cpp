#include "engine/physics2d/EdgeCollider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void EdgeCollider2D::describe(Fields<EdgeCollider2D>& f) {
    describeCommon(f);
    f.field("points", &EdgeCollider2D::points);
}

ColliderShape2D EdgeCollider2D::shape() const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Edge;
    s.points.reserve(points.size());
    for (glm::vec2 p : points)
        s.points.push_back(p + offset);
    return s;
}

} // namespace tw
