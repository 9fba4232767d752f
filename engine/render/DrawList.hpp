#pragma once

#include "engine/render/TextureLibrary.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

class Mesh;

/// A vertex of the frame's own stream: position, texture coordinate (v up), straight RGBA8 colour.
struct DrawVertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t color; // R in the lowest byte
};

/// One draw call: a range of the frame's stream, or one submesh of a mesh with a model matrix.
struct DrawCommand {
    int pass = 0;
    int shader = 0;
    TextureId texture = TextureLibrary::kWhite;
    std::shared_ptr<const Mesh> mesh; // null: indices [first, first + count) of the stream
    std::uint32_t submesh = 0;
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// Everything one frame draws, in order, built without touching the GPU. Consecutive quads with
/// the same pass, shader and texture share a draw call, so the number of commands is the number
/// of draw calls the GPU will make.
class DrawList {
public:
    void clear();
    void setClearColor(glm::vec4 c) { clearColor_ = c; }
    glm::vec4 clearColor() const { return clearColor_; }

    /// Starts a pass (world, then screen layers): later commands use its view-projection.
    int beginPass(const glm::mat4& viewProjection);

    void addQuad(int shader, TextureId texture, const std::array<glm::vec3, 4>& corners,
                 const std::array<glm::vec2, 4>& uv, std::uint32_t color);
    void addMesh(int shader, TextureId texture, std::shared_ptr<const Mesh> mesh, std::uint32_t submesh,
                 const glm::mat4& model, glm::vec4 tint);

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<glm::mat4>& passes() const { return passes_; }
    std::size_t drawCalls() const { return commands_.size(); }

    /// Straight-alpha colour to RGBA8, clamped.
    static std::uint32_t pack(glm::vec4 color);

private:
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand> commands_;
    std::vector<glm::mat4> passes_;
    glm::vec4 clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace tw
