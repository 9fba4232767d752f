#pragma once

#include "engine/core/System.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/FrameBuilder.hpp"
#include "engine/render/GlDevice.hpp"

#include <memory>
#include <vector>

namespace tw {

class RenderLayer;
class TextCache;
class TextureLibrary;

/// Draws the current scene each rendered frame: the world through the main camera, then the
/// layers over it (the user interface). Added by the rendered frame loop only, after every other
/// subsystem, so that the poses it keeps for smoothing are the ones after each physics step.
/// Without a device it still builds frames (benchmarks and tests) but makes no GL call.
class RenderSystem : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Presentation; }
    explicit RenderSystem(TextureLibrary& textures, Log* log = nullptr);
    ~RenderSystem() override;

    /// Draws through `device` from now on; null to stop.
    void attach(GlDevice* device) { device_ = device; }
    GlDevice* device() const { return device_; }

    /// Live play blends poses between fixed steps; scripted and screenshot runs show each step
    /// exactly as the simulation left it.
    void setInterpolation(bool on) { interpolate_ = on; }
    bool interpolation() const { return interpolate_; }

    void addLayer(RenderLayer& layer) { layers_.push_back(&layer); }
    void removeLayer(RenderLayer& layer);

    void fixedStep(Runtime& rt, double dt) override;

    /// Builds the frame of the current scene for a viewport of `viewport` pixels and draws it.
    const DrawList& renderFrame(Runtime& rt, glm::ivec2 viewport);
    const DrawList& lastFrame() const { return list_; }
    /// Draw calls and uploads of the last frame drawn by the device.
    FrameStats stats() const { return device_ ? device_->stats() : FrameStats{}; }

    TextCache& text();
    TextureLibrary& textures() { return textures_; }

private:
    TextureLibrary& textures_;
    FrameBuilder builder_;
    DrawList list_;
    GlDevice* device_ = nullptr;
    std::unique_ptr<TextCache> text_;
    std::vector<RenderLayer*> layers_;
    bool interpolate_ = false;
};

} // namespace tw
