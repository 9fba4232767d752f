/*
 * Converts meshes between JSON and shared Mesh objects. Reading first fills a fresh Mesh key by
 * key, then checks the streams against each other, and replaces the caller's pointer only when
 * both have succeeded. Writing leaves out optional streams that are empty, which reading takes as
 * absent.
 */
#include "engine/render/MeshCodec.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void FieldCodec<std::shared_ptr<Mesh>>::read(const nlohmann::json& j, std::shared_ptr<Mesh>& v,
                                             FieldContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_object()) detail::expected("a mesh object", j);
    auto m = std::make_shared<Mesh>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        detail::withPath(key, [&] {
            if (key == "vertices") {
                if (!it->is_array()) detail::expected("an array of points", *it);
                for (std::size_t i = 0; i < it->size(); ++i) {
                    const auto& p = (*it)[i];
                    glm::vec3 q(0.0f);
                    detail::withPath(std::to_string(i), [&] {
                        // A point of two numbers lies in the plane z = 0: [3, 4] becomes (3, 4,
                        // 0). Any other shape goes to the vec3 codec, which judges it.
                        if (p.is_array() && p.size() == 2) {
                            glm::vec2 xy;
                            FieldCodec<glm::vec2>::read(p, xy, ctx);
                            q = {xy, 0.0f};
                        } else {
                            FieldCodec<glm::vec3>::read(p, q, ctx);
                        }
                    });
                    m->vertices.push_back(q);
                }
            } else if (key == "uv") {
                FieldCodec<std::vector<glm::vec2>>::read(*it, m->uv, ctx);
            } else if (key == "colors") {
                FieldCodec<std::vector<glm::vec4>>::read(*it, m->colors, ctx);
            } else if (key == "submeshes") {
                FieldCodec<std::vector<std::vector<std::uint32_t>>>::read(*it, m->submeshes, ctx);
            } else {
                throw FieldError("unknown mesh key \"" + key + "\"");
            }
        });
    }
    // The counts can be compared only now: the JSON library iterates an object's keys in sorted
    // order, so "vertices" is reached after "colors", "submeshes" and "uv".
    const std::size_t n = m->vertices.size();
    // An empty stream counts as left out; otherwise it needs one entry per vertex. Three uv
    // entries for four vertices throw with the path /uv.
    if (!m->uv.empty() && m->uv.size() != n)
        throw FieldError("uv has " + std::to_string(m->uv.size()) + " entries for " + std::to_string(n) +
                             " vertices",
                         "/uv");
    if (!m->colors.empty() && m->colors.size() != n)
        throw FieldError("colors has " + std::to_string(m->colors.size()) + " entries for " +
                             std::to_string(n) + " vertices",
                         "/colors");
    // Each submesh must hold whole triangles with indices below the vertex count. With 4 vertices,
    // index 3 passes and index 4 throws; a bad sixth index in the first submesh is reported at
    // /submeshes/0/5. An empty submesh passes.
    for (std::size_t s = 0; s < m->submeshes.size(); ++s) {
        if (m->submeshes[s].size() % 3 != 0)
            throw FieldError("a triangle list needs a multiple of 3 indices",
                             "/submeshes/" + std::to_string(s));
        for (std::size_t i = 0; i < m->submeshes[s].size(); ++i)
            if (m->submeshes[s][i] >= n)
                throw FieldError("index " + std::to_string(m->submeshes[s][i]) + " names no vertex",
                                 "/submeshes/" + std::to_string(s) + "/" + std::to_string(i));
    }
    // The streams were filled directly, which does not change the version; this moves it from 0 to
    // 1.
    m->touch();
    v = std::move(m);
}

// Normals have no key in this format, so they are not written.
nlohmann::json FieldCodec<std::shared_ptr<Mesh>>::write(const std::shared_ptr<Mesh>& v) {
    if (!v) return nullptr;
    nlohmann::json j{{"vertices", FieldCodec<std::vector<glm::vec3>>::write(v->vertices)},
                     {"submeshes", FieldCodec<std::vector<std::vector<std::uint32_t>>>::write(v->submeshes)}};
    if (!v->uv.empty()) j["uv"] = FieldCodec<std::vector<glm::vec2>>::write(v->uv);
    if (!v->colors.empty()) j["colors"] = FieldCodec<std::vector<glm::vec4>>::write(v->colors);
    return j;
}

} // namespace tw
