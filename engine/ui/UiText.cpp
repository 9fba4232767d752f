#include "engine/ui/UiText.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void UiText::describe(Fields<UiText>& f) {
    f.field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("raycastTarget", &UiText::raycastTarget);
}

} // namespace tw
