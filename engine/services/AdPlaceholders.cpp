#include "engine/services/AdPlaceholders.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/ShaderLibrary.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/services/BuiltinAdService.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string_view>

namespace tw {

namespace {

struct Box {
    glm::vec2 min, max;
};

void fill(DrawList& list, const Box& b, glm::vec4 color) {
    list.addQuad(ShaderLibrary::kUi, TextureLibrary::kWhite,
                 {glm::vec3(b.min.x, b.min.y, 0), glm::vec3(b.max.x, b.min.y, 0),
                  glm::vec3(b.max.x, b.max.y, 0), glm::vec3(b.min.x, b.max.y, 0)},
                 {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}, DrawList::pack(color));
}

/// A grey card with a darker rim and its label centred on it.
void card(DrawList& list, RenderSystem& render, const Box& b, std::string_view label, float scale) {
    // The rim never gets thinner than one pixel: it is 3 pixels at scale 1, and would be 0.75 at
    // scale 0.25 without the floor.
    const float rim = std::max(1.0f, 3.0f * scale);
    fill(list, b, {0.18f, 0.18f, 0.2f, 0.92f});
    fill(list, {b.min + rim, b.max - rim}, {0.72f, 0.72f, 0.74f, 0.92f});
    const int size = std::max(8, static_cast<int>(20.0f * scale));
    // When no text comes back, the card stays without a label.
    if (const TextCache::Text* t = render.text().get(std::string(label), size)) {
        const glm::vec2 s(t->size);
        // Rounding puts the label's corner on a whole pixel, so its texture is not smeared across
        // neighbouring ones.
        const glm::vec2 at = glm::round((b.min + b.max - s) * 0.5f);
        list.addQuad(ShaderLibrary::kUi, t->texture,
                     {glm::vec3(at.x, at.y, 0), glm::vec3(at.x + s.x, at.y, 0),
                      glm::vec3(at.x + s.x, at.y + s.y, 0), glm::vec3(at.x, at.y + s.y, 0)},
                     {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)},
                     DrawList::pack({0.15f, 0.15f, 0.17f, 1.0f}));
    }
}

bool pressed(std::string_view control, const InputValue& value) {
    const bool pointer = control == "<Mouse>/leftButton" ||
                         (control.starts_with("<Touchscreen>/") && control.ends_with("/press"));
    // A release, reported as 0, does not count as a press.
    return pointer && value.x > 0.5f;
}

} // namespace

// The listener captures this, so it must be removed before the object goes; a system that was
// never joined is skipped.
AdPlaceholders::~AdPlaceholders() {
    if (render_) render_->removeLayer(*this);
    if (input_) input_->removeChangeListener(listener_);
}

void AdPlaceholders::frameBegin(Runtime& rt) {
    // The renderer and the input system come up after the services: join them when they are there.
    if (!render_) {
        // Tried again each frame until the pointer is set, so the layer is added just once.
        if ((render_ = rt.system<RenderSystem>())) render_->addLayer(*this);
    }
    if (!input_) {
        if ((input_ = rt.service<InputSystem>()))
            listener_ = input_->addChangeListener([this](int, std::string_view control, InputValue value) {
                // Or-ing keeps a press whose release arrives within the same frame.
                clicked_ |= pressed(control, value);
            });
    }
}

void AdPlaceholders::frameEnd(Runtime& rt) {
    if (clicked_ && ads_.interstitialShowing()) ads_.closeInterstitial();
    // Cleared even when nothing was closed, so an old click cannot dismiss an interstitial shown
    // later.
    clicked_ = false;
    ads_.advance(rt.unscaledDeltaTime());
}

void AdPlaceholders::paint(Runtime&, DrawList& list, glm::ivec2 viewport) {
    if (!render_) return;
    const glm::vec2 screen(viewport);
    // A screen 1080 high gives 1.5, making the banner 480 × 75 with a margin of 12.
    const float scale = screen.y / 720.0f;
    const float margin = 8.0f * scale;
    const bool any = ads_.topLeftBanner() || ads_.bottomLeftRectangle() || ads_.bottomRightRectangle() ||
                     ads_.interstitialShowing();
    if (!any) return;
    // The origin is the bottom left with y upwards, so the top banner is measured down from
    // screen.y.
    list.beginPass(glm::ortho(0.0f, screen.x, 0.0f, screen.y));
    const glm::vec2 banner = glm::vec2(kBannerWidth, kBannerHeight) * scale;
    const glm::vec2 rect = glm::vec2(kRectangleWidth, kRectangleHeight) * scale;
    if (ads_.topLeftBanner())
        card(list, *render_, {{margin, screen.y - margin - banner.y}, {margin + banner.x, screen.y - margin}},
             "banner", scale);
    if (ads_.bottomLeftRectangle())
        card(list, *render_, {{margin, margin}, {margin + rect.x, margin + rect.y}}, "rectangle", scale);
    if (ads_.bottomRightRectangle())
        card(list, *render_, {{screen.x - margin - rect.x, margin}, {screen.x - margin, margin + rect.y}},
             "rectangle", scale);
    if (ads_.interstitialShowing()) {
        // Comes after the other cards so that the half-transparent black dims them too.
        fill(list, {{0, 0}, screen}, {0, 0, 0, 0.5f});
        const glm::vec2 size = screen * 0.7f;
        const glm::vec2 at = (screen - size) * 0.5f;
        card(list, *render_, {at, at + size}, "interstitial (click to close)", scale * 1.6f);
    }
}

} // namespace tw
