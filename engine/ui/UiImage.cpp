/*
 * Lists the image's fields and keeps its filled share within 0 to 1 for the painter.
 */
#include "engine/ui/UiImage.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include <algorithm>
#include <cmath>

namespace tw {

void UiImage::describe(Fields<UiImage>& f) {
    f.field("sprite", &UiImage::sprite)
        .field("color", &UiImage::color)
        .field("imageType", &UiImage::imageType)
        .field("fillAmount", &UiImage::fillAmount)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("cover", &UiImage::cover)
        .field("raycastTarget", &UiImage::raycastTarget);
}

void UiImage::setFillAmount(float amount) {
    fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

float UiImage::fill() const {
    // `fillAmount` is public and a described field, so it can change without setFillAmount(). NaN
    // needs its own test because std::clamp passes it through.
    return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

} // namespace tw
