/*
 * Computes an element's rectangle from its parent's: the anchors give a span, `size` is added to
 * it, and the transform's local position and scale are applied at the pivot.
 */
#include "engine/ui/UiRect.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Transform.hpp"

namespace tw {

void UiRect::describe(Fields<UiRect>& f) {
    f.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("offset", &UiRect::offset, limit::coordinates())
        .field("size", &UiRect::size, limit::range(-kWorldCoordinateLimit, kWorldCoordinateLimit));
}

Rect UiRect::place(const Rect& parent) const {
    const glm::vec2 lo = parent.min + anchorMin * parent.size();
    const glm::vec2 hi = parent.min + anchorMax * parent.size();
    const glm::vec3 local = transform().localPosition();
    const glm::vec3 scale = transform().localScale();
    // In a parent 1000 wide, anchors 0 and 1 with size -40 give 960; at scale 1 and pivot 0.5 the
    // element spans 20 to 980.
    const glm::vec2 extent = (hi - lo) + size;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + offset + glm::vec2(local.x, local.y);
    const glm::vec2 scaled = extent * glm::vec2(scale.x, scale.y);
    return {pivotAt - scaled * pivot, pivotAt + scaled * (glm::vec2(1.0f) - pivot)};
}

} // namespace tw
