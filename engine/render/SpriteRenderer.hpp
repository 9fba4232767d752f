#pragma once

#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <array>

namespace tw {

/// Simple draws the sprite once at its own size; Tiled repeats a whole-texture sprite across `size`.
enum class SpriteDrawMode { Simple, Tiled };
template <> struct EnumNames<SpriteDrawMode> {
    static constexpr std::array<std::string_view, 2> names{"Simple", "Tiled"};
};

/// Draws a sprite at its object's pose: tinted by `color`, optionally mirrored, in sorting order.
class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// World size of a tiled sprite.
    glm::vec2 size{1.0f, 1.0f};

    SpriteRenderer() : Renderer(Kind::Sprite) {}
    static void describe(Fields<SpriteRenderer>& f);

    /// The texture of the sprite (the white one when it has none).
    TextureId texture() const { return resolve().id; }

    int drawOrder() const override { return sortingOrder; }
    Bounds bounds() const override;

    /// The sprite's quad in the object's local space (corners bottom-left, bottom-right, top-right,
    /// top-left) with texture coordinates (v up). False when there is nothing to draw.
    struct Quad {
        std::array<glm::vec2, 4> corners;
        std::array<glm::vec2, 4> uv;
        TextureId texture = TextureLibrary::kWhite;
    };
    bool localQuad(Quad& out) const;

private:
    struct Resolved {
        std::string texture;
        TextureId id = TextureLibrary::kWhite;
        glm::ivec2 size{0};
        bool valid = false;
    };
    const Resolved& resolve() const;
    mutable Resolved resolved_;
};

} // namespace tw
