#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/ui/Rect.hpp"

namespace tw {

/// Places a user-interface element inside its parent's rectangle. The anchors are fractions of
/// the parent (min = bottom-left corner, max = top-right); with both anchors equal the element has
/// a fixed `size`, otherwise `size` is added to the stretch between them. `offset` moves the pivot
/// point from where the anchors put it; `pivot` (0..1 of the element) is the point that stays put
/// when the element grows. Units are canvas units (pixels of the reference resolution), y up.
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    static void describe(Fields<UiRect>& f);

    /// This element's rectangle inside `parent`, moved by its transform's local position and
    /// scaled about the pivot by its local scale (so that animations can move and pulse it).
    Rect place(const Rect& parent) const;
};

} // namespace tw
