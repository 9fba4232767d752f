/*
 * Collects a frame's geometry in plain vectors, to be replayed in order. Quads go into one shared
 * vertex and index stream and extend the previous command when they can; meshes stay separate and
 * bring their own matrix. A command stores the index of the pass that was latest when it was
 * added, and adding one before any beginPass opens a pass with an identity matrix.
 */
#include "engine/render/DrawList.hpp"

#include "engine/render/Mesh.hpp"

namespace tw {

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    passes_.clear();
}

int DrawList::beginPass(const glm::mat4& viewProjection) {
    passes_.push_back(viewProjection);
    return static_cast<int>(passes_.size()) - 1;
}

std::uint32_t DrawList::pack(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and 1.0 stays 255.
    auto b = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void DrawList::addQuad(int shader, TextureId texture, const std::array<glm::vec3, 4>& corners,
                       const std::array<glm::vec2, 4>& uv, std::uint32_t color) {
    const int pass = passes_.empty() ? beginPass(glm::mat4(1.0f)) : static_cast<int>(passes_.size()) - 1;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uv[i], color});
    const auto first = static_cast<std::uint32_t>(indices_.size());
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        // Merging needs equal state and an unbroken index range, and looks at the last command
        // alone so that draw order is kept. Three like quads give one command with count 18; a
        // mesh between them starts a new one.
        if (!last.mesh && last.pass == pass && last.shader == shader && last.texture == texture &&
            last.first + last.count == first) {
            last.count += 6;
            return;
        }
    }
    DrawCommand c;
    c.pass = pass;
    c.shader = shader;
    c.texture = texture;
    c.first = first;
    c.count = 6;
    commands_.push_back(std::move(c));
}

void DrawList::addMesh(int shader, TextureId texture, std::shared_ptr<const Mesh> mesh, std::uint32_t submesh,
                       const glm::mat4& model, glm::vec4 tint) {
    if (!mesh || submesh >= mesh->submeshes.size() || mesh->submeshes[submesh].empty()) return;
    DrawCommand c;
    c.pass = passes_.empty() ? beginPass(glm::mat4(1.0f)) : static_cast<int>(passes_.size()) - 1;
    c.shader = shader;
    c.texture = texture;
    // Read before the move below empties `mesh`.
    c.count = static_cast<std::uint32_t>(mesh->submeshes[submesh].size());
    c.mesh = std::move(mesh);
    c.submesh = submesh;
    c.model = model;
    c.tint = tint;
    commands_.push_back(std::move(c));
}

} // namespace tw
