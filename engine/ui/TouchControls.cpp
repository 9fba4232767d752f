/*
 * Works out where the three touch pads are drawn and which larger areas catch touches, and turns
 * held pads into values of input controls. UiSystem tests touches against hitRect() and hands the
 * result to setHeld(), which passes on only the changes. The hit areas are derived from padRect(),
 * so they follow the drawn pads when the sizes change.
 */
#include "engine/ui/TouchControls.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/input/InputSystem.hpp"

namespace tw {

void TouchControls::describe(Fields<TouchControls>& f) {
    f.field("leftControl", &TouchControls::leftControl)
        .field("rightControl", &TouchControls::rightControl)
        .field("jumpControl", &TouchControls::jumpControl)
        .field("leftSprite", &TouchControls::leftSprite)
        .field("rightSprite", &TouchControls::rightSprite)
        .field("jumpSprite", &TouchControls::jumpSprite)
        .field("padSize", &TouchControls::padSize)
        .field("margin", &TouchControls::margin)
        .field("opacity", &TouchControls::opacity);
}

Rect TouchControls::padRect(Pad pad, const Rect& area) const {
    const float half = padSize * 0.5f;
    const float y = area.min.y + margin + half;
    switch (pad) {
    case Left:
        return Rect::around({area.min.x + margin + half, y}, glm::vec2(padSize));
    case Right:
        // With padSize 150 and margin 40 the left pad spans x 40 to 190 from the area's edge; this
        // centre is 295, so the right pad spans 220 to 370.
        return Rect::around({area.min.x + margin + padSize * 1.5f + margin * 0.75f, y}, glm::vec2(padSize));
    case Jump:
        break;
    }
    return Rect::around({area.max.x - margin - half, y}, glm::vec2(padSize));
}

Rect TouchControls::hitRect(Pad pad, const Rect& area) const {
    // Thumbs miss: each pad takes touches from the screen edges to halfway to its neighbour and
    // well above itself.
    const Rect l = padRect(Left, area), r = padRect(Right, area), j = padRect(Jump, area);
    const float top = l.max.y + padSize * 0.6f;
    // With the same sizes the border between left and right lies at x 205, and `top` is 280 above
    // the bottom edge.
    const float middle = (l.max.x + r.min.x) * 0.5f;
    switch (pad) {
    case Left:
        return {{area.min.x, area.min.y}, {middle, top}};
    case Right:
        return {{middle, area.min.y}, {r.max.x + padSize * 0.5f, top}};
    case Jump:
        break;
    }
    return {{j.min.x - padSize, area.min.y}, {area.max.x, top}};
}

const std::string& TouchControls::control(Pad pad) const {
    return pad == Left ? leftControl : pad == Right ? rightControl : jumpControl;
}

const Sprite& TouchControls::sprite(Pad pad) const {
    return pad == Left ? leftSprite : pad == Right ? rightSprite : jumpSprite;
}

void TouchControls::setHeld(const std::array<bool, 3>& held, InputSystem* input) {
    // A null `input` keeps the one given before, so onDisable() can still set the held controls
    // back to 0.
    if (input) input_ = input;
    for (int i = 0; i < 3; ++i) {
        if (held_[i] == held[i]) continue;
        held_[i] = held[i];
        if (input_) input_->setControl(control(static_cast<Pad>(i)), held[i] ? 1.0f : 0.0f);
    }
}

void TouchControls::onDisable() {
    setHeld({false, false, false}, nullptr);
}

} // namespace tw
