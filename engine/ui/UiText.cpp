/*
 * Binds the label's members to field names, with limit::positive(1000.0) on the font size and
 * limit::unit() on the colour.
 */
#include "engine/ui/UiText.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void UiText::describe(Fields<UiText>& f) {
    f.field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize, limit::positive(1000.0))
        .field("color", &UiText::color, limit::unit())
        .field("alignment", &UiText::alignment)
        .field("raycastTarget", &UiText::raycastTarget);
}

} // namespace tw
