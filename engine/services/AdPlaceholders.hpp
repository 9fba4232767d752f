#pragma once

#include "engine/core/System.hpp"
#include "engine/render/RenderLayer.hpp"

#include <cstddef>

namespace tw {

class BuiltinAdService;
class InputSystem;
class RenderSystem;

/// Draws what the built-in advertising service would show (--ads placeholder), so that layouts can
/// be checked against it: a banner at the top left, rectangles at the bottom left and bottom right,
/// and an interstitial card across the middle that a click or a touch closes, or that goes by
/// itself after 2 s of real time. It joins the rendered frame over everything else once the
/// rendered loop is running; headless runs draw nothing.
class AdPlaceholders : public System, public RenderLayer {
public:
    SystemPhase phase() const override { return SystemPhase::Services; }
    /// Sizes in pixels of a 1280 × 720 screen, scaled with the screen's height.
    static constexpr float kBannerWidth = 320.0f, kBannerHeight = 50.0f;
    static constexpr float kRectangleWidth = 300.0f, kRectangleHeight = 250.0f;

    explicit AdPlaceholders(BuiltinAdService& ads) : ads_(ads) {}
    ~AdPlaceholders() override;

    void frameBegin(Runtime& rt) override;
    void frameEnd(Runtime& rt) override;
    void paint(Runtime& rt, DrawList& list, glm::ivec2 viewport) override;

private:
    BuiltinAdService& ads_;
    RenderSystem* render_ = nullptr;
    InputSystem* input_ = nullptr;
    std::size_t listener_ = 0;
    bool clicked_ = false;
};

} // namespace tw
