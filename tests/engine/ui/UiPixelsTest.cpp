// Canvases drawn offscreen over the world: fill images, button looks and text.
#include "tests/engine/render/OffscreenView.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiButton.hpp"
#include "engine/ui/UiImage.hpp"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// Renders a canvas over a plain blue background into a small offscreen image and checks its
// pixels. `SetUp` adds the scene's UI to a render system as a layer; `draw` loads the elements
// with a camera, renders and reads the image back; `canvasAt` turns canvas units into a pixel. A
// test that changes a component after `draw` has to render and read again, since the image shows
// only the moment it was read.
class UiPixels : public ::testing::Test {
protected:
    void SetUp() override {
        view.open(*s.rt.service<TextureLibrary>());
        render = &s.rt.addSystem<RenderSystem>(*s.rt.service<TextureLibrary>(), &s.rt.log());
        render->attach(view.device.get());
        render->addLayer(*s.ui);
        ASSERT_EQ(view.size, glm::ivec2(320, 180)); // a quarter of the reference: 4 canvas units a pixel
    }
    Image draw(nlohmann::json elements) {
        s.load({canvas(std::move(elements)),
                {{"id", "cam"},
                 {"tag", "MainCamera"},
                 {"components", {{{"type", "Camera"}, {"backgroundColor", {0, 0, 1, 1}}}}}}});
        render->renderFrame(s.rt, view.size);
        return view.device->readPixels(view.size);
    }
    /// The pixel at canvas point (x, y), y up from the bottom.
    static glm::ivec4 canvasAt(const Image& img, float x, float y) {
        // Image rows count down from the top, so y is flipped: canvas (400, 500) is pixel (100,
        // 54), from 179 − 125.
        return at(img, static_cast<int>(x / 4.0f), static_cast<int>(179.0f - y / 4.0f));
    }
    static nlohmann::json box(const std::string& id, glm::vec2 centre, glm::vec2 size,
                              nlohmann::json components) {
        // Both anchors sit in the bottom-left corner, so `offset` is a position in canvas units
        // from there.
        return element(id,
                       {{"anchorMin", {0, 0}},
                        {"anchorMax", {0, 0}},
                        {"offset", {centre.x, centre.y}},
                        {"size", {size.x, size.y}}},
                       components);
    }

    UiScene s;
    OffscreenView view;
    RenderSystem* render = nullptr;
};

// The bar spans x 200 to 600, so half of it ends at 400. The samples keep 10 units, or 2.5 pixels,
// away from the edges, where a blended pixel could mislead.
TEST_F(UiPixels, FillImageAtHalfFillsTheLeftHalfOfItsRect) {
    Image img = draw({box(
        "bar", {400, 500}, {400, 100},
        {{{"type", "UiImage"}, {"color", {1, 0, 0, 1}}, {"imageType", "Filled"}, {"fillAmount", 0.5}}})});
    const glm::ivec4 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_PRED2(near, canvasAt(img, 210, 500), red);
    EXPECT_PRED2(near, canvasAt(img, 390, 500), red);
    EXPECT_PRED2(near, canvasAt(img, 410, 500), blue);
    EXPECT_PRED2(near, canvasAt(img, 590, 500), blue);
    EXPECT_PRED2(near, canvasAt(img, 300, 560), blue); // above the bar

    s.get<UiImage>("bar").setFillAmount(2.0f); // clamped: full
    render->renderFrame(s.rt, view.size);
    img = view.device->readPixels(view.size);
    EXPECT_PRED2(near, canvasAt(img, 590, 500), red);
}

TEST_F(UiPixels, DisabledAndPressedButtonsLookDifferent) {
    auto button = [](const std::string& id, float x, bool interactable) {
        return box(id, {x, 200}, {200, 100},
                   {{{"type", "UiImage"}}, {{"type", "UiButton"}, {"interactable", interactable}}});
    };
    Image img = draw({button("on", 200, true), button("off", 600, false), button("held", 1000, true)});
    // Set directly, without a pointer, so the look is tested apart from the press handling.
    s.get<UiButton>("held").setPressed(true);
    render->renderFrame(s.rt, view.size);
    img = view.device->readPixels(view.size);
    EXPECT_PRED2(near, canvasAt(img, 200, 200), glm::ivec4(255, 255, 255, 255));
    // 0.55 grey at half alpha over blue.
    EXPECT_PRED2(near, canvasAt(img, 600, 200), glm::ivec4(70, 70, 198, 255));
    // 199 is about 0.78 of 255 and equal in all three channels: the pressed look is darker but
    // opaque, with no blue showing through.
    EXPECT_PRED2(near, canvasAt(img, 1000, 200), glm::ivec4(199, 199, 199, 255));
}

TEST_F(UiPixels, TextLabelsAreDrawnInsideTheirRect) {
    Image img =
        draw({box("label", {640, 360}, {600, 200},
                  {{{"type", "UiText"}, {"text", "WIN!"}, {"fontSize", 120}, {"color", {1, 1, 0, 1}}}})});
    int yellow = 0, outside = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const glm::ivec4 c = at(img, x, y);
            // Counts only nearly pure yellow; glyph edges that mix with the blue background fall
            // out.
            if (c.r > 200 && c.g > 200 && c.b < 80) {
                // The rect covers canvas x 340 to 940 and y 260 to 460, which divided by 4 gives
                // these pixel limits.
                const bool inRect = x >= 85 && x <= 235 && y >= 65 && y <= 115;
                (inRect ? yellow : outside)++;
            }
        }
    EXPECT_GT(yellow, 100);
    EXPECT_EQ(outside, 0);
}

} // namespace
} // namespace tw::test
