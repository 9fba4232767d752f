#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/ui/ClickBinding.hpp"

#include <vector>

namespace tw {

/// A clickable element: a press and release over it (mouse, touch or a scripted click) calls its
/// `onClick` operations in order, while it is interactable and active. The image on its object
/// shows its state through a tint: normal, pressed while held, disabled when not interactable.
///
/// With a keyboard or gamepad, one button that shows has the focus (see UiSystem): `focusable`
/// buttons take it, and a `cancel` button is the one Escape or the gamepad's east button presses
/// (a panel's back button, a level's pause and resume buttons).
class UiButton : public Component {
public:
    bool interactable = true;
    bool focusable = true;
    bool cancel = false;
    std::vector<ClickBinding> onClick;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.55f, 0.55f, 0.55f, 0.5f};

    static void describe(Fields<UiButton>& f);

    void setInteractable(bool on) { interactable = on; }
    bool isInteractable() const { return interactable; }

    /// Runs the click operations; false (and nothing done) when not interactable or inactive.
    bool click();

    /// Held down by a pointer (drawn with the pressed tint).
    bool pressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }
    /// The tint its image is drawn with now.
    glm::vec4 tint() const;

private:
    bool pressed_ = false;
};

} // namespace tw
