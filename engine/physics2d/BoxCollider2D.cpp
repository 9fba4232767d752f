/*
 * Describes a box by its size and the collider's offset, and turns it into four corner points.
 * hasShape checks a built shape against the current values, so it must list the corners in the
 * same order as shape.
 */
#include "engine/physics2d/BoxCollider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void BoxCollider2D::describe(Fields<BoxCollider2D>& f) {
    describeCommon(f);
    f.field("size", &BoxCollider2D::size_, limit::positive(kObjectSizeLimit));
}

void BoxCollider2D::setSize(glm::vec2 size) {
    size_ = size;
    changed();
}

// Size (2, 1) at offset (3, 0) gives (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
ColliderShape2D BoxCollider2D::shape() const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Box;
    const glm::vec2 h = size_ * 0.5f;
    s.points = {offset() + glm::vec2(-h.x, -h.y), offset() + glm::vec2(h.x, -h.y),
                offset() + glm::vec2(h.x, h.y), offset() + glm::vec2(-h.x, h.y)};
    return s;
}

// Exact float comparison works because both methods compute the corners alike.
bool BoxCollider2D::hasShape(const ColliderShape2D& built) const {
    const glm::vec2 h = size_ * 0.5f;
    return built.kind == ColliderShape2D::Kind::Box && built.center == glm::vec2(0.0f) &&
           built.radius == 0.0f && built.points.size() == 4 &&
           built.points[0] == offset() + glm::vec2(-h.x, -h.y) &&
           built.points[1] == offset() + glm::vec2(h.x, -h.y) &&
           built.points[2] == offset() + glm::vec2(h.x, h.y) &&
           built.points[3] == offset() + glm::vec2(-h.x, h.y);
}

} // namespace tw
