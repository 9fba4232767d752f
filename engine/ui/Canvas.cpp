/*
 * Converts screen pixels to canvas units: the smaller of the two axis ratios sets the scale, and
 * the layout area is the screen divided by it, less the margins.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include <algorithm>

namespace tw {

void Canvas::describe(Fields<Canvas>& f) {
    f.field("referenceResolution", &Canvas::referenceResolution, limit::positive(kWorldCoordinateLimit))
        .field("safeAreaMargins", &Canvas::safeAreaMargins, limit::nonNegative(kWorldCoordinateLimit))
        .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFor(glm::ivec2 screen) const {
    const float sx = static_cast<float>(screen.x) / std::max(1.0f, referenceResolution.x);
    const float sy = static_cast<float>(screen.y) / std::max(1.0f, referenceResolution.y);
    // With the default reference, a 2400 x 1080 screen gives ratios 1.875 and 1.5, so the scale is
    // 1.5 and the full width 1600 units. The floor keeps area() from dividing by zero.
    return std::max(1e-3f, std::min(sx, sy));
}

Rect Canvas::area(glm::ivec2 screen, glm::vec4 insets) const {
    const float s = scaleFor(screen);
    const glm::vec2 full = glm::vec2(screen) / s;
    const glm::vec4 m = glm::max(safeAreaMargins, insets / s);
    return {{m.x, m.y}, {full.x - m.z, full.y - m.w}};
}

} // namespace tw
