#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Rect.hpp"

#include <array>
#include <string>

namespace tw {

class InputSystem;

/// On-screen pads for phones and tablets: left and right at the bottom-left corner, jump at the
/// bottom-right, inside the element's rectangle (the canvas area when the object has no UiRect).
/// A held pad holds the input control the game's bindings read (the arrow keys and space), so the
/// ball is steered by touch exactly as by the keyboard. The pads are translucent, catch touches in
/// generous areas around them, and hide while a keyboard or gamepad is in use.
class TouchControls : public Component {
public:
    enum Pad { Left = 0, Right = 1, Jump = 2 };

    std::string leftControl = "<Keyboard>/leftArrow";
    std::string rightControl = "<Keyboard>/rightArrow";
    std::string jumpControl = "<Keyboard>/space";
    Sprite leftSprite = Sprite::fromTexture("art/ui_touch_left.png");
    Sprite rightSprite = Sprite::fromTexture("art/ui_touch_right.png");
    Sprite jumpSprite = Sprite::fromTexture("art/ui_touch_jump.png");
    /// Drawn size of a pad and its distance from the edges, canvas units.
    float padSize = 150.0f;
    float margin = 40.0f;
    float opacity = 0.45f;

    static void describe(Fields<TouchControls>& f);

    /// Where a pad is drawn, and the larger area that catches its touches, within `area`.
    Rect padRect(Pad pad, const Rect& area) const;
    Rect hitRect(Pad pad, const Rect& area) const;

    const std::string& control(Pad pad) const;
    const Sprite& sprite(Pad pad) const;
    bool held(Pad pad) const { return held_[pad]; }
    /// Holds and releases pads; every change is passed to `input` (when there is one).
    void setHeld(const std::array<bool, 3>& held, InputSystem* input);

    void onDisable() override;

private:
    std::array<bool, 3> held_{};
    InputSystem* input_ = nullptr;
};

} // namespace tw
