/*
 * Converts sprites between JSON and Sprite values, using null for no sprite, a bare string for a
 * texture path, and an object for the rest. Reading works on a local sprite and assigns it at the
 * end, so an error leaves the caller's value unchanged. Writing picks the shortest form that fits.
 */
#include "engine/render/Sprite.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void FieldCodec<Sprite>::read(const nlohmann::json& j, Sprite& v, FieldContext& ctx) {
    Sprite s;
    if (j.is_null()) {
        v = s;
        return;
    }
    // The short form sets only the path; rect, pivot and pixelsPerUnit keep their defaults.
    if (j.is_string()) {
        s.texture = j.get<std::string>();
        ctx.confineAssetPath(s.texture);
        v = s;
        return;
    }
    if (!j.is_object()) detail::expected("a texture path or a sprite object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        try {
            if (key == "texture") {
                FieldCodec<std::string>::read(*it, s.texture, ctx);
                ctx.confineAssetPath(s.texture);
            } else if (key == "rect")
                FieldCodec<glm::vec4>::read(*it, s.rect, ctx);
            else if (key == "pivot")
                FieldCodec<glm::vec2>::read(*it, s.pivot, ctx);
            else if (key == "pixelsPerUnit") {
                FieldCodec<float>::read(*it, s.pixelsPerUnit, ctx);
                // Written as a negated comparison so that NaN is rejected along with zero and
                // negative values.
                if (!(s.pixelsPerUnit > 0.0f)) throw FieldError("pixelsPerUnit must be above 0");
            } else
                throw FieldError("unknown sprite key \"" + key + "\"");
        } catch (FieldError& e) {
            // Puts the key in front of the path gathered deeper down: an error at /2 inside rect
            // leaves as /rect/2. Catching by reference and rethrowing bare keeps the change.
            e.where = "/" + key + e.where;
            throw;
        }
    }
    if (s.texture.empty()) throw FieldError("a sprite needs a \"texture\"");
    v = s;
}

nlohmann::json FieldCodec<Sprite>::write(const Sprite& v) {
    if (v.empty()) return nullptr;
    // A sprite equal to the one fromTexture makes for its path is written as just that path.
    const Sprite plain = Sprite::fromTexture(v.texture);
    if (v == plain) return v.texture;
    nlohmann::json j{
        {"texture", v.texture}, {"pivot", {v.pivot.x, v.pivot.y}}, {"pixelsPerUnit", v.pixelsPerUnit}};
    // Left out when the sprite covers the whole texture, so reading falls back to the default
    // rect.
    if (!v.wholeTexture()) j["rect"] = {v.rect.x, v.rect.y, v.rect.z, v.rect.w};
    return j;
}

} // namespace tw
