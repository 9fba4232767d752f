#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/ui/Rect.hpp"

namespace tw {

/// The root of a screen-space user interface. Its elements are laid out in canvas units: pixels
/// of `referenceResolution` (1280 × 720), scaled uniformly so that the reference area fits the
/// screen whatever its shape; the canvas area grows along the longer side, so elements anchored
/// to an edge stay at that edge on phones and tablets alike. `safeAreaMargins` (left, bottom,
/// right, top, canvas units) keep elements clear of screen notches and rounded corners.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    glm::vec4 safeAreaMargins{0.0f};
    /// Canvases with higher orders are drawn over (and clicked before) lower ones.
    int sortingOrder = 0;

    static void describe(Fields<Canvas>& f);

    /// Pixels per canvas unit on a screen of `screen` pixels.
    float scaleFor(glm::ivec2 screen) const;
    /// The area elements are laid out in, in canvas units: the whole screen less, on each side, the
    /// larger of the margin and the device's `insets` (left, bottom, right, top, screen pixels).
    Rect area(glm::ivec2 screen, glm::vec4 insets = glm::vec4(0.0f)) const;
};

} // namespace tw
