/*
 * Captures poses after fixed steps and turns the scene into a draw list for each rendered frame. A
 * frame clears the one reused list, adds the world, lets the layers paint over it, and then goes
 * to the device if one is attached.
 */
#include "engine/render/RenderSystem.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderLayer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextCache.hpp"

#include <algorithm>

namespace tw {

RenderSystem::RenderSystem(TextureLibrary& textures, Log* log)
    : textures_(textures), builder_(textures, log) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::removeLayer(RenderLayer& layer) {
    std::erase(layers_, &layer);
}

TextCache& RenderSystem::text() {
    // Created on first use, so a run that never asks for text has no cache to end in renderFrame.
    if (!text_) text_ = std::make_unique<TextCache>(textures_);
    return *text_;
}

void RenderSystem::fixedStep(Runtime& rt, double) {
    // Poses serve only blending, so exact runs skip the walk over the scene.
    if (!interpolate_) return;
    for (const auto& o : rt.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (auto* r = dynamic_cast<Renderer*>(c.get()))
                r->poses().capture(o->transform());
            else if (auto* cam = dynamic_cast<Camera*>(c.get()))
                cam->poses().capture(o->transform());
        }
    }
}

// The returned reference is to the reused list, so its contents last only until the next call.
const DrawList& RenderSystem::renderFrame(Runtime& rt, glm::ivec2 viewport) {
    list_.clear();
    FrameBuilder::Options options;
    options.interpolate = interpolate_;
    options.fraction = static_cast<float>(rt.stepFraction());
    builder_.buildWorld(rt.scene(), viewport, options, list_);
    // Layers paint in the order they were added, after the world.
    for (RenderLayer* layer : layers_)
        layer->paint(rt, list_, viewport);
    if (device_) device_->draw(list_, viewport);
    if (text_) text_->endFrame();
    return list_;
}

} // namespace tw
