#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <array>
#include <string>

namespace tw {

enum class TextAlignment { Left, Center, Right };
template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};

/// A text label on a canvas, drawn with DejaVu Sans at `fontSize` canvas units, centred
/// vertically in its element's rectangle and aligned horizontally by `alignment`.
class UiText : public Component {
public:
    std::string text;
    int fontSize = 32;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
    bool raycastTarget = true;

    static void describe(Fields<UiText>& f);

    void setText(std::string value) { text = std::move(value); }
};

} // namespace tw
