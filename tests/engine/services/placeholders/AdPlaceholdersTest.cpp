// The advertising placeholders drawn over the game with --ads placeholder.
#include "engine/services/AdPlaceholders.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/services/BuiltinAdService.hpp"
#include "engine/services/ServicesModule.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Sets up a runtime with input, rendering and services, and runs one frame before the test body
// starts. The register calls come first because RenderSystem is constructed with the
// TextureLibrary service, which must exist by then.
struct Placeholders : ::testing::Test {
    Runtime rt;
    BuiltinAdService* ads = nullptr;
    RenderSystem* render = nullptr;

    Placeholders() {
        rt.log().setEcho(false);
        registerInput(rt);
        registerRender(rt);
        registerServices(rt, ServiceOptions{false, true});
        ads = rt.service<BuiltinAdService>();
        render = &rt.addSystem<RenderSystem>(*rt.service<TextureLibrary>(),
                                             &rt.log()); // as the rendered loop does
        rt.runFrame(1.0 / 60.0);
    }
    /// Quads drawn in the placeholders' pass of a 1280 × 720 frame (none when nothing shows).
    std::vector<std::pair<glm::vec2, glm::vec2>> boxes() {
        const DrawList& list = render->renderFrame(rt, {1280, 720});
        std::vector<std::pair<glm::vec2, glm::vec2>> out;
        // The placeholders are looked for in the last pass. An index below 1 means the frame has
        // at most one pass, and then nothing is counted as a placeholder.
        const int pass = static_cast<int>(list.passes().size()) - 1;
        for (auto& c : list.commands()) {
            if (c.pass != pass || c.mesh || pass < 1) continue;
            // A quad is two triangles, so six indices make one box. Its corners are the smallest
            // and largest coordinates among those six vertices, and the starting extremes make the
            // first vertex replace both.
            for (std::uint32_t i = c.first; i < c.first + c.count; i += 6) {
                glm::vec2 lo(1e9f), hi(-1e9f);
                for (std::uint32_t k = 0; k < 6; ++k) {
                    const glm::vec3 p = list.vertices()[list.indices()[i + k]].position;
                    lo = glm::min(lo, glm::vec2(p));
                    hi = glm::max(hi, glm::vec2(p));
                }
                out.emplace_back(lo, hi);
            }
        }
        return out;
    }
    // Renders a new frame on each call, so a change in the ad service shows without running the
    // loop. Points on an edge count as covered.
    bool covers(glm::vec2 point) {
        for (auto& [lo, hi] : boxes())
            if (point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y) return true;
        return false;
    }
};

TEST_F(Placeholders, EachCallShowsItsPlaceholderInItsCorner) {
    // With y pointing up in a frame 720 high, y = 700 lies 20 pixels below the top edge.
    EXPECT_FALSE(covers({20, 700}));
    ads->showTopLeftBanner();
    EXPECT_TRUE(covers({20, 700})) << "top left (y up)";
    EXPECT_FALSE(covers({20, 20}));
    ads->showBottomLeftRectangle();
    ads->showBottomRightRectangle();
    EXPECT_TRUE(covers({20, 20}));
    EXPECT_TRUE(covers({1260, 20}));
    EXPECT_FALSE(covers({640, 360}));
    ads->hideAllBanners();
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Placeholders, TheInterstitialGoesAfterTwoSecondsOfRealTimeEvenWhenPaused) {
    ads->showInterstitial();
    EXPECT_TRUE(covers({640, 360}));
    rt.setTimeScale(0.0f);
    // 110 frames of 1/60 s make about 1.83 s, still under two seconds; the 12 further frames bring
    // it to about 2.03 s. The time scale of 0 shows that the countdown ignores game time.
    for (int i = 0; i < 110; ++i)
        rt.runFrame(1.0 / 60.0);
    EXPECT_TRUE(ads->interstitialShowing());
    for (int i = 0; i < 12; ++i)
        rt.runFrame(1.0 / 60.0);
    EXPECT_FALSE(ads->interstitialShowing());
    EXPECT_FALSE(covers({640, 360}));
}

TEST_F(Placeholders, AClickOrATouchClosesTheInterstitial) {
    for (const char* control : {"<Mouse>/leftButton", "<Touchscreen>/touch0/press"}) {
        SCOPED_TRACE(control);
        ads->showInterstitial();
        // A frame passes without a press first, so the closing below can only come from the
        // control.
        rt.runFrame(1.0 / 60.0);
        ASSERT_TRUE(ads->interstitialShowing());
        rt.service<InputSystem>()->setControl(control, 1.0f);
        rt.runFrame(1.0 / 60.0);
        EXPECT_FALSE(ads->interstitialShowing());
        // Releases the control and lets a frame see it, so the next round does not begin with a
        // press still held.
        rt.service<InputSystem>()->setControl(control, 0.0f);
        rt.runFrame(1.0 / 60.0);
    }
}

} // namespace
