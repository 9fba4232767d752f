#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/render/Sprite.hpp"

#include <array>

namespace tw {

/// Simple shows the whole sprite across the rectangle; Filled shows its left `fillAmount` part.
enum class UiImageType { Simple, Filled };
template <> struct EnumNames<UiImageType> {
    static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};

/// An image on a canvas: a sprite (or a plain rectangle without one) tinted by `color` across its
/// element's rectangle. A filled image shows the part of itself from the left edge to
/// `fillAmount` (0..1) of its width, as bars and meters do.
class UiImage : public Component {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    UiImageType imageType = UiImageType::Simple;
    float fillAmount = 1.0f;
    /// Keep the sprite's proportions, centred in the rectangle.
    bool preserveAspect = false;
    /// Keep the sprite's proportions and fill the whole rectangle, cutting off what overhangs on both
    /// sides equally (backgrounds in windows of any shape).
    bool cover = false;
    /// Whether it catches pointer presses (and so keeps them from what lies beneath).
    bool raycastTarget = true;

    static void describe(Fields<UiImage>& f);

    /// Clamped into 0..1.
    void setFillAmount(float amount);
    float fill() const;
};

} // namespace tw
