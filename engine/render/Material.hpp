#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tw {

/// A material: a shader found by name in the shader library ("Sprite", "UI", "Strata/Opaque",
/// "Strata/Transparent") with a main texture (a path under content/, or empty for white) that
/// repeats across texture coordinates outside 0..1.
struct Material {
    std::string shader;
    std::string mainTexture;
    glm::vec4 color{1.0f};
    /// Bumped when any of the above changes so that renderers can refresh their GPU state.
    std::uint64_t version = 0;

    static std::shared_ptr<Material> make(std::string shader, std::string texture = {}) {
        auto m = std::make_shared<Material>();
        m->shader = std::move(shader);
        m->mainTexture = std::move(texture);
        return m;
    }
};

} // namespace tw
