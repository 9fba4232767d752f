#pragma once

#include "engine/render/DrawList.hpp"
#include "engine/render/PoseHistory.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <set>
#include <string>
#include <vector>

namespace tw {

class Camera;
class Log;
class ParticleEmitter;
class Renderer;
class Scene;
class TextureLibrary;

/// Turns a scene into the world pass of a DrawList: gathers the active sprite and mesh renderers
/// and the live particles of particle emitters, orders them by sorting order, then back to front by the
/// camera's transparency sort mode, then by shader and texture so that neighbours share draw calls, and
/// writes their quads and meshes. Pure CPU work; it never touches the GPU.
class FrameBuilder {
public:
    explicit FrameBuilder(TextureLibrary& textures, Log* log = nullptr);

    struct Options {
        /// Blend renderer poses between the last two fixed steps by `fraction` (0..1).
        bool interpolate = false;
        float fraction = 1.0f;
    };

    /// Adds the world pass of `scene` as its main camera sees it (or a default view at the origin
    /// when it has none) in a viewport of `viewport` pixels, and sets the clear colour.
    void buildWorld(const Scene& scene, glm::ivec2 viewport, const Options& options, DrawList& list);

    /// Renderers drawn by the last buildWorld.
    std::size_t itemCount() const { return items_.size(); }

private:
    struct Item {
        int order;
        float depth;
        std::uint32_t batchKey;
        std::uint32_t seq;
        const Renderer* renderer;       // null for an emitter's particles
        const ParticleEmitter* emitter; // null for a renderer
        glm::mat4 model;
    };
    int shaderFor(const std::string& name);
    void addParticles(const ParticleEmitter& emitter, TextureId texture, DrawList& list);

    TextureLibrary& textures_;
    Log* log_;
    std::vector<Item> items_;
    std::set<std::string, std::less<>> reportedShaders_;
};

} // namespace tw
