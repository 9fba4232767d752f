/*
 * Builds the world pass in three stages: it collects visible things as items, sorts them, then
 * writes them to the DrawList. Depth is settled by this order alone, so the sort decides what
 * covers what, and the list must be filled in exactly that sequence. The camera's pose is fixed
 * first, because the pass matrix and the sort depths both depend on it. The item vector is a
 * member that is refilled on each build and afterwards still answers itemCount.
 */
#include "engine/render/FrameBuilder.hpp"

#include "engine/anim/ParticleEmitter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ShaderLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>

namespace tw {

FrameBuilder::FrameBuilder(TextureLibrary& textures, Log* log) : textures_(textures), log_(log) {}

// Runs for the sort key and again for each drawn material, so an unknown name would come up many
// times a frame; the set lets it be logged once per builder. With no log, the fallback is silent.
int FrameBuilder::shaderFor(const std::string& name) {
    const int s = ShaderLibrary::find(name);
    if (s >= 0) return s;
    if (log_ && reportedShaders_.insert(name).second)
        log_->error("No shader named \"" + name + "\": drawing with \"Sprite\" instead");
    return ShaderLibrary::kSprite;
}

void FrameBuilder::buildWorld(const Scene& scene, glm::ivec2 viewport, const Options& options,
                              DrawList& list) {
    const float fraction = options.interpolate ? options.fraction : 1.0f;
    // Camera and objects have to be sampled at the same moment. Blending one and not the other
    // would make still objects appear to shake while the camera moves.
    auto poseOf = [&](const Transform& t, const PoseHistory& h) {
        return options.interpolate ? h.drawPose(t, fraction) : PoseSample::of(t);
    };

    const Camera* camera = Camera::main(scene);
    // This camera belongs to no object, so its pose comes from a default PoseSample and its
    // transform is not asked for.
    Camera fallback; // a view of the origin when the scene has no camera
    const Camera& cam = camera ? *camera : fallback;
    const PoseSample camPose = camera ? poseOf(camera->transform(), camera->poses()) : PoseSample{};
    const float aspect =
        viewport.y > 0 ? static_cast<float>(viewport.x) / static_cast<float>(viewport.y) : 1.0f;
    list.setClearColor(cam.backgroundColor);
    list.beginPass(cam.viewProjection(camPose, aspect));

    items_.clear();
    std::uint32_t seq = 0;
    for (const auto& o : scene.objects()) {
        if (o->removalPending() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (const auto* e = dynamic_cast<const ParticleEmitter*>(c.get())) {
                if (!e->enabled() || e->particles().empty()) continue;
                // One item per emitter: its quads share the sprite shader and its texture, so they
                // batch with each other and with sprites of the same texture.
                const std::uint32_t key =
                    (static_cast<std::uint32_t>(ShaderLibrary::kSprite) << 24) | textures_.id(e->sprite);
                // The emitter's own position gives the depth for all its particles, so they are
                // sorted against the rest of the scene as one block.
                const glm::vec3 at = o->transform().position();
                items_.push_back(
                    {e->sortingOrder, cam.sortDepth(camPose, at), key, seq++, nullptr, e, glm::mat4(1.0f)});
                continue;
            }
            const auto* r = dynamic_cast<const Renderer*>(c.get());
            if (!r || !r->enabled()) continue;
            // The shader number fills the top 8 bits and the texture id the low 24, so equal keys
            // can share a draw call: shader 2 with texture 5 gives 0x02000005. Texture ids must
            // stay below 2^24 or they would change the shader part.
            std::uint32_t key = 0;
            if (r->kind() == Renderer::Kind::Sprite) {
                const auto* s = static_cast<const SpriteRenderer*>(r);
                if (s->sprite.empty()) continue;
                key = (static_cast<std::uint32_t>(ShaderLibrary::kSprite) << 24) | s->texture();
            } else {
                const auto* m = static_cast<const MeshRenderer*>(r);
                // The first material supplies the sort key for the whole mesh, so a renderer
                // without one is left out here.
                if (m->materials.empty() || !m->materials.front()) continue;
                const auto& mat = *m->materials.front();
                key =
                    (static_cast<std::uint32_t>(shaderFor(mat.shader)) << 24) | textures_.id(mat.mainTexture);
            }
            const glm::mat4 model = options.interpolate
                                        ? r->poses().drawPose(o->transform(), fraction).matrix()
                                        : o->transform().worldMatrix();
            // The fourth column of the matrix is the object's world position, so depth is measured
            // at its origin and not at the nearest vertex.
            const glm::vec3 at(model[3]);
            items_.push_back({r->drawOrder(), cam.sortDepth(camPose, at), key, seq++, r, nullptr, model});
        }
    }
    // `seq` differs for every item, which makes this a total order: std::sort is not stable, and
    // ties would otherwise be free to swap between frames and flicker. As an example, (order 0,
    // depth 8), (order 0, depth 3) and (order 1, depth 9) are drawn in that sequence, since
    // sorting order outranks depth.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth; // far first
        if (a.batchKey != b.batchKey) return a.batchKey < b.batchKey;
        return a.seq < b.seq;
    });

    SpriteRenderer::Quad quad;
    for (const Item& item : items_) {
        if (item.emitter) {
            // The mask strips the shader bits from the key and leaves the texture id.
            addParticles(*item.emitter, item.batchKey & 0xFFFFFFu, list);
            continue;
        }
        const glm::mat4& model = item.model;
        if (item.renderer->kind() == Renderer::Kind::Sprite) {
            const auto* s = static_cast<const SpriteRenderer*>(item.renderer);
            if (!s->localQuad(quad)) continue;
            // Corners are moved to world space here, so quads of different objects need no matrix
            // of their own and can share a draw call.
            std::array<glm::vec3, 4> corners;
            for (int i = 0; i < 4; ++i)
                corners[i] = glm::vec3(model * glm::vec4(quad.corners[i], 0.0f, 1.0f));
            list.addQuad(ShaderLibrary::kSprite, quad.texture, corners, quad.uv, DrawList::pack(s->color));
        } else {
            const auto* m = static_cast<const MeshRenderer*>(item.renderer);
            auto mesh = m->mesh();
            if (!mesh) continue;
            // Submeshes and materials are paired by index and the surplus of either is not drawn:
            // three submeshes with two materials draw the first two. A null material skips just
            // its own submesh.
            const std::size_t n = std::min(mesh->submeshes.size(), m->materials.size());
            for (std::size_t i = 0; i < n; ++i) {
                const Material* mat = m->materials[i].get();
                if (!mat) continue;
                list.addMesh(shaderFor(mat->shader), textures_.id(mat->mainTexture), mesh,
                             static_cast<std::uint32_t>(i), model, mat->color);
            }
        }
    }
}

// Writes one upright square per particle, in stored order. Particle positions are used as world x
// and y; the emitter's transform contributes z alone, so its rotation and scale have no effect
// here.
void FrameBuilder::addParticles(const ParticleEmitter& emitter, TextureId texture, DrawList& list) {
    // The whole texture, half a texel inside so that its edge does not wrap round.
    const glm::vec2 t = glm::max(glm::vec2(textures_.size(texture)), glm::vec2(1.0f));
    // For a 64-texel side this gives 0.0078 to 0.9922. The minimum size of 1 above prevents a
    // division by zero.
    const glm::vec2 lo = 0.5f / t, hi = 1.0f - 0.5f / t;
    const std::array<glm::vec2, 4> uv{glm::vec2(lo.x, lo.y), glm::vec2(hi.x, lo.y), glm::vec2(hi.x, hi.y),
                                      glm::vec2(lo.x, hi.y)};
    const float z = emitter.transform().position().z;
    for (const ParticleEmitter::Particle& p : emitter.particles()) {
        // A fresh copy for each particle, so that fading does not build up from one to the next. A
        // particle at a life fraction of 0.25 keeps 75% of the emitter's alpha.
        glm::vec4 color = emitter.color;
        if (emitter.fadeOut) color.a *= 1.0f - p.lifeFraction();
        const float h = 0.5f * p.size;
        const std::array<glm::vec3, 4> corners{glm::vec3(p.position.x - h, p.position.y - h, z),
                                               glm::vec3(p.position.x + h, p.position.y - h, z),
                                               glm::vec3(p.position.x + h, p.position.y + h, z),
                                               glm::vec3(p.position.x - h, p.position.y + h, z)};
        list.addQuad(ShaderLibrary::kSprite, texture, corners, uv, DrawList::pack(color));
    }
}

} // namespace tw
