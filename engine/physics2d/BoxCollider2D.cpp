#include "engine/physics2d/BoxCollider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void BoxCollider2D::describe(Fields<BoxCollider2D>& f) {
    describeCommon(f);
    f.field("size", &BoxCollider2D::size);
}

ColliderShape2D BoxCollider2D::shape() const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Box;
    const glm::vec2 h = size * 0.5f;
    s.points = {offset + glm::vec2(-h.x, -h.y), offset + glm::vec2(h.x, -h.y), offset + glm::vec2(h.x, h.y),
                offset + glm::vec2(-h.x, h.y)};
    return s;
}

} // namespace tw
