#pragma once

#include "engine/render/DrawList.hpp"
#include "engine/render/Image.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

class Mesh;
class TextureLibrary;

/// What the last frame cost the GPU side.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int textureUploads = 0;
    int meshUploads = 0;
};

/// Plays DrawLists on the current OpenGL 3.3 core (or OpenGL ES 3.0) context: compiles the shader
/// library, uploads textures and meshes when they change, streams the frame's quads and issues one
/// draw call per command. Create and use it only while its context is current.
class GlDevice {
public:
    /// Throws std::runtime_error when a shader does not compile or link.
    GlDevice(TextureLibrary& textures, bool gles);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// Clears to the list's colour and draws it into the default framebuffer.
    void draw(const DrawList& list, glm::ivec2 viewport);
    /// Holds the caller until the driver has finished all but the last few frames drawn, so that a run
    /// without vsync cannot queue frames in the driver without bound.
    void pace();
    static constexpr std::size_t kFramesInFlight = 3;
    const FrameStats& stats() const { return stats_; }

    /// The framebuffer's pixels, rows from the top, alpha forced opaque.
    Image readPixels(glm::ivec2 viewport) const;

private:
    struct Program {
        unsigned id = 0;
        int viewProjection = -1;
        int model = -1;
        int tint = -1;
        int texture = -1;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        std::uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ebo = 0;
        std::vector<std::uint32_t> submeshStart;
        long long lastUsed = 0;
    };
    unsigned texture(TextureId id);
    GpuMesh& mesh(const std::shared_ptr<const Mesh>& m);
    void release(GpuMesh& g);

    TextureLibrary& textures_;
    bool gles_;
    std::vector<void*> inFlight_; // GLsync fences of the frames drawn but perhaps not yet finished
    std::array<Program, 4> programs_{};
    unsigned streamVao_ = 0, streamVbo_ = 0, streamEbo_ = 0;
    std::vector<GpuTexture> gpuTextures_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    FrameStats stats_;
    long long frame_ = 0;
};

} // namespace tw
