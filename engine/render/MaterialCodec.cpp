/*
 * Converts materials between JSON and shared Material objects, with null standing for no material
 * in both directions. Reading fills a fresh Material and hands it over only once each key has been
 * accepted, so a failed read leaves the caller's pointer as it was.
 */
#include "engine/render/MaterialCodec.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void FieldCodec<std::shared_ptr<Material>>::read(const nlohmann::json& j, std::shared_ptr<Material>& v,
                                                 FieldContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_object()) detail::expected("a material object", j);
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        detail::withPath(key, [&] {
            if (key == "shader")
                FieldCodec<std::string>::read(*it, m->shader, ctx);
            else if (key == "mainTexture") {
                FieldCodec<std::string>::read(*it, m->mainTexture, ctx);
                ctx.confineAssetPath(m->mainTexture);
            } else if (key == "color")
                FieldCodec<glm::vec4>::read(*it, m->color, ctx);
            else
                throw FieldError("unknown material key \"" + key + "\"");
        });
    }
    // Checked after the loop, so a missing shader and an empty one both end here. The name is not
    // looked up in the shader library, so an unknown name passes this point.
    if (m->shader.empty()) throw FieldError("a material needs a \"shader\"");
    v = std::move(m);
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& v) {
    if (!v) return nullptr;
    return {{"shader", v->shader},
            {"mainTexture", v->mainTexture},
            {"color", FieldCodec<glm::vec4>::write(v->color)}};
}

} // namespace tw
