/*
 * Runs a button's click operations and picks the tint for its image. UiSystem marks the button
 * pressed while a pointer holds it and calls click() on release; focus commands and scripted
 * clicks go through the same click().
 */
#include "engine/ui/UiButton.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void UiButton::describe(Fields<UiButton>& f) {
    f.field("interactable", &UiButton::interactable)
        .field("focusable", &UiButton::focusable)
        .field("cancel", &UiButton::cancel)
        .field("onClick", &UiButton::onClick)
        .field("normalColor", &UiButton::normalColor)
        .field("pressedColor", &UiButton::pressedColor)
        .field("disabledColor", &UiButton::disabledColor);
}

bool UiButton::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Copied: an operation may change this button's bindings or remove its object.
    const std::vector<ClickBinding> bindings = onClick;
    Runtime& rt = runtime();
    for (const ClickBinding& b : bindings)
        b.invoke(rt.log(), object());
    return true;
}

glm::vec4 UiButton::tint() const {
    // This test comes first, so a button switched off while held looks disabled at once.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

} // namespace tw
