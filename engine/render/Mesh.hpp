#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tw {

/// A CPU-side mesh: vertex streams and one triangle list per submesh. Renderers upload it when
/// its version changes.
class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uv;
    /// Triangle index lists, one per submesh (material slot).
    std::vector<std::vector<std::uint32_t>> submeshes;

    void clear() {
        vertices.clear();
        normals.clear();
        colors.clear();
        uv.clear();
        submeshes.clear();
        ++version;
    }
    std::size_t subMeshCount() const { return submeshes.size(); }
    /// Appends `other` as further submeshes of this mesh (indices shifted past this mesh's vertices).
    void append(const Mesh& other) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        auto pad = [&](auto& dst, const auto& src, auto fill) {
            dst.resize(base, fill);
            if (src.empty())
                dst.resize(base + other.vertices.size(), fill);
            else
                dst.insert(dst.end(), src.begin(), src.end());
        };
        pad(normals, other.normals, glm::vec3(0, 0, -1));
        pad(colors, other.colors, glm::vec4(1));
        pad(uv, other.uv, glm::vec2(0));
        vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
        for (const auto& s : other.submeshes) {
            auto& d = submeshes.emplace_back(s.size());
            for (std::size_t k = 0; k < s.size(); ++k)
                d[k] = s[k] + base;
        }
        ++version;
    }
    /// Bumped by every change that renderers must see; code that edits the streams directly calls touch().
    void touch() { ++version; }
    std::uint64_t version = 0;
};

} // namespace tw
