#pragma once

#include "engine/core/FieldsFwd.hpp"

#include <glm/glm.hpp>

#include <string>

namespace tw {

/// A region of a texture with a pivot and a pixel density: what sprite renderers and UI images show.
///
/// In content a sprite is a texture path ("art/ball_red.png": the whole image, pivot in the middle,
/// 100 pixels per unit) or an object {"texture", "rect": [x, y, w, h] in pixels from the top left,
/// "pivot": [px, py] within the rect (0..1, y up), "pixelsPerUnit"}.
struct Sprite {
    std::string texture;
    /// x, y, width, height in texture pixels from the top left; a width of 0 means the whole texture.
    glm::vec4 rect{0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    bool empty() const { return texture.empty(); }
    bool wholeTexture() const { return rect.z <= 0.0f || rect.w <= 0.0f; }
    bool operator==(const Sprite&) const = default;

    static Sprite fromTexture(std::string path, float pixelsPerUnit = 100.0f) {
        Sprite s;
        s.texture = std::move(path);
        s.pixelsPerUnit = pixelsPerUnit;
        return s;
    }
};

template <> struct FieldCodec<Sprite> {
    static void read(const nlohmann::json& j, Sprite& v, FieldContext& ctx);
    static nlohmann::json write(const Sprite& v);
};

} // namespace tw
