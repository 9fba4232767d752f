/*
 * Turns a sprite and the renderer's settings into a textured quad in local space, and that quad
 * into world bounds. localQuad() gets the texture's id and pixel size from resolve(), which keeps
 * the last library lookup, and works out corners and texture coordinates from them. bounds() runs
 * the same corners through the world matrix, so what is measured matches what is drawn.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/SceneObject.hpp"

#include <algorithm>
#include <limits>

namespace tw {

void SpriteRenderer::describe(Fields<SpriteRenderer>& f) {
    f.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color, limit::unit())
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("drawMode", &SpriteRenderer::drawMode)
        .field("size", &SpriteRenderer::size, limit::nonNegative(kObjectSizeLimit));
}

const SpriteRenderer::Resolved& SpriteRenderer::resolve() const {
    // The texture path is the cache key. Rect, pivot, flips and size may change freely, since
    // localQuad() reads them afresh on each call.
    if (resolved_.valid && resolved_.texture == sprite.texture) return resolved_;
    resolved_ = Resolved{sprite.texture, TextureLibrary::kWhite, glm::ivec2(0), true};
    if (TextureLibrary* lib = textures(); lib && !sprite.empty()) {
        resolved_.id = lib->id(sprite.texture);
        resolved_.size = lib->size(resolved_.id);
    }
    return resolved_;
}

bool SpriteRenderer::localQuad(Quad& out) const {
    if (sprite.empty()) return false;
    const Resolved& r = resolve();
    const glm::vec2 tex = glm::vec2(r.size);
    glm::vec4 rect = sprite.rect;
    if (sprite.wholeTexture()) rect = {0.0f, 0.0f, tex.x, tex.y};
    if (rect.z <= 0.0f || rect.w <= 0.0f) return false; // a texture that is not there has no size

    glm::vec2 extent = glm::vec2(rect.z, rect.w) / sprite.pixelsPerUnit;
    glm::vec2 uv0, uv1; // bottom-left and top-right, v up
    // Textures repeat, so a sprite's edge would blend with the far side of its texture; where it
    // does not tile, its texture coordinates stay half a texel inside.
    const glm::vec2 t = glm::max(tex, glm::vec2(1.0f));
    // Example: in a texture 64 pixels wide, half a texel is 0.0078, so a rect with x 16 and width
    // 16 runs from u 0.2578 to 0.4922.
    const glm::vec2 halfTexel = 0.5f / t;
    if (drawMode == SpriteDrawMode::Tiled && sprite.wholeTexture()) {
        extent = size;
        // Size 3 at 100 pixels per unit over a 50 pixel texture gives 6 repeats.
        const glm::vec2 repeats = size * sprite.pixelsPerUnit / t;
        uv0 = {0.0f, 0.0f};
        uv1 = repeats;
        for (int axis = 0; axis < 2; ++axis)
            if (repeats[axis] <= 1.0001f) {
                // An axis showing at most one repeat does not tile, so it gets the half-texel
                // inset; the small tolerance above 1 absorbs rounding.
                uv0[axis] = halfTexel[axis];
                uv1[axis] = std::min(repeats[axis], 1.0f) - halfTexel[axis];
            }
    } else {
        // The rect counts y down from the top while v goes up, hence the subtraction from 1: y 0
        // and height 16 of 64 covers v 0.75 to 1 before the inset.
        uv0 = glm::vec2(rect.x / t.x, 1.0f - (rect.y + rect.w) / t.y) + halfTexel;
        uv1 = glm::vec2((rect.x + rect.z) / t.x, 1.0f - rect.y / t.y) - halfTexel;
    }
    const glm::vec2 lo = -sprite.pivot * extent;
    const glm::vec2 hi = lo + extent;
    out.corners = {glm::vec2(lo.x, lo.y), glm::vec2(hi.x, lo.y), glm::vec2(hi.x, hi.y),
                   glm::vec2(lo.x, hi.y)};
    // Only the texture coordinates swap, so a flip mirrors the picture inside the same rectangle
    // and leaves corners and bounds alone.
    if (flipX) std::swap(uv0.x, uv1.x);
    if (flipY) std::swap(uv0.y, uv1.y);
    out.uv = {glm::vec2(uv0.x, uv0.y), glm::vec2(uv1.x, uv0.y), glm::vec2(uv1.x, uv1.y),
              glm::vec2(uv0.x, uv1.y)};
    out.texture = r.id;
    return true;
}

Bounds SpriteRenderer::bounds() const {
    Quad q;
    const glm::mat4 world = transform().worldMatrix();
    if (!localQuad(q)) {
        // With nothing to draw, the bounds shrink to a point at the object's position.
        const glm::vec3 p = transform().position();
        return {p, glm::vec3(0.0f)};
    }
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // All four corners count, because under rotation any of them can be the extreme one.
    for (const glm::vec2& c : q.corners) {
        const glm::vec3 w = glm::vec3(world * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::fromMinMax(lo, hi);
}

} // namespace tw
