// Canvas scaling, anchoring and touch pads, without a window.
#include "tests/engine/ui/UiFixture.hpp"

#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TouchControls.hpp"
#include "engine/ui/UiImage.hpp"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

const UiNode& node(const std::vector<UiNode>& nodes, const SceneObject& o) {
    for (const UiNode& n : nodes)
        if (n.object == &o) return n;
    throw std::runtime_error("not laid out");
}

TEST(UiLayout, AnchorsPlaceElementsOnAnyScreenShape) {
    struct Case {
        glm::ivec2 screen;
        float scale;
        glm::vec2 area; // canvas units
    };
    for (const Case& c : std::vector<Case>{
             {{1280, 720}, 1.0f, {1280, 720}},
             {{2560, 1440}, 2.0f, {1280, 720}}, // HiDPI: same layout, twice the pixels
             {{1024, 768}, 0.8f, {1280, 960}},  // a 4:3 tablet: the canvas grows taller
             {{2400, 1080}, 1.5f, {1600, 720}}, // a long phone: the canvas grows wider
         }) {
        UiScene s;
        s.load({canvas({
            element("corner", {{"anchorMin", {1, 1}},
                               {"anchorMax", {1, 1}},
                               {"pivot", {1, 1}},
                               {"offset", {-20, -20}},
                               {"size", {100, 50}}}),
            element(
                "fill", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {-40, -40}}}, {},
                {element(
                    "child",
                    {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"size", {10, 10}}})}),
        })});
        s.ui->setScreenSize(c.screen);
        const auto& nodes = s.ui->layout();
        const std::string at = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        EXPECT_FLOAT_EQ(node(nodes, s.object("corner")).scale, c.scale) << at;
        const Rect corner = node(nodes, s.object("corner")).rect;
        EXPECT_NEAR(corner.max.x, c.area.x - 20, 1e-3) << at;
        EXPECT_NEAR(corner.max.y, c.area.y - 20, 1e-3) << at;
        EXPECT_NEAR(corner.min.x, c.area.x - 120, 1e-3) << at;
        const Rect fill = node(nodes, s.object("fill")).rect;
        EXPECT_NEAR(fill.min.x, 20, 1e-3) << at;
        EXPECT_NEAR(fill.max.y, c.area.y - 20, 1e-3) << at;
        const Rect child = node(nodes, s.object("child")).rect;
        EXPECT_NEAR(child.min.x, 20, 1e-3) << at;
        EXPECT_NEAR(child.max.y, 30, 1e-3) << at;
    }
}

TEST(UiLayout, SafeMarginsAndTransformsMoveElements) {
    UiScene s;
    s.load({canvas(
        {element("corner",
                 {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"size", {100, 50}}})},
        {{"safeAreaMargins", {60, 0, 60, 30}}})});
    Rect r = node(s.ui->layout(), s.object("corner")).rect;
    EXPECT_NEAR(r.min.x, 60, 1e-3);
    EXPECT_NEAR(r.max.y, 690, 1e-3);
    // The device's insets count where they are wider than the margins.
    s.ui->setSafeInsets({120, 0, 0, 0});
    EXPECT_NEAR(node(s.ui->layout(), s.object("corner")).rect.min.x, 120, 1e-3);
    s.ui->setSafeInsets(glm::vec4(0.0f));
    // Local scale grows the element about its pivot (the top-left corner here); position moves it.
    s.object("corner").transform().setLocalScale({2, 2, 1});
    s.object("corner").transform().setLocalPosition({5, 0, 0});
    r = node(s.ui->layout(), s.object("corner")).rect;
    EXPECT_NEAR(r.min.x, 65, 1e-3);
    EXPECT_NEAR(r.max.x, 265, 1e-3);
    EXPECT_NEAR(r.min.y, 590, 1e-3);
}

TEST(UiLayout, FillAmountIsClampedIntoZeroToOne) {
    UiImage img;
    for (auto [in, out] : std::vector<std::pair<float, float>>{
             {0.5f, 0.5f}, {1.0666f, 1.0f}, {-3.0f, 0.0f}, {0.999f, 0.999f}}) {
        img.setFillAmount(in);
        EXPECT_FLOAT_EQ(img.fillAmount, out) << in;
    }
    img.fillAmount = 7.0f; // written straight from content
    EXPECT_FLOAT_EQ(img.fill(), 1.0f);
}

class TouchPads : public ::testing::Test {
protected:
    void SetUp() override {
        input = &s.rt.provide(std::make_unique<InputSystem>());
        s.load({canvas({{{"id", "pads"}, {"components", {{{"type", "TouchControls"}}}}}})});
    }
    /// One frame: the UI handles the queued pointers, then the input applies what the pads set.
    void frame() {
        s.rt.runFrame(1.0 / 60.0);
        input->update();
    }
    glm::vec3 held() const {
        return {input->control("<Keyboard>/leftArrow").x, input->control("<Keyboard>/rightArrow").x,
                input->control("<Keyboard>/space").x};
    }
    // Pad centres in screen pixels (1280 × 720, y down) for the default layout.
    const glm::vec2 left{115, 605}, right{295, 605}, jump{1165, 605};
    UiScene s;
    InputSystem* input = nullptr;
};

TEST_F(TouchPads, FingersHoldTheKeysOfThePadsTheyAreOn) {
    s.ui->pointerDown(0, left);
    frame();
    EXPECT_EQ(held(), glm::vec3(1, 0, 0));
    s.ui->pointerMove(0, right); // sliding across
    s.ui->pointerDown(1, jump);  // and a second finger on jump
    frame();
    EXPECT_EQ(held(), glm::vec3(0, 1, 1));
    s.ui->pointerUp(0, right);
    frame();
    EXPECT_EQ(held(), glm::vec3(0, 0, 1));
    s.ui->pointerUp(1, jump);
    frame();
    EXPECT_EQ(held(), glm::vec3(0, 0, 0));
}

TEST_F(TouchPads, HitAreasAreGenerousButSeparate) {
    struct Case {
        glm::vec2 at;
        glm::vec3 expect;
    };
    for (const Case& c : std::vector<Case>{
             {{5, 715}, {1, 0, 0}},    // the very corner, outside the drawn pad
             {{200, 470}, {1, 0, 0}},  // above and right of the left pad
             {{212, 605}, {0, 1, 0}},  // past halfway to the right pad
             {{440, 600}, {0, 1, 0}},  // right of the right pad
             {{1000, 500}, {0, 0, 1}}, // left of and above jump
             {{640, 600}, {0, 0, 0}},  // the middle of the screen is the game's
             {{115, 300}, {0, 0, 0}},  // far above the pads
         }) {
        s.ui->pointerDown(0, c.at);
        frame();
        EXPECT_EQ(held(), c.expect) << c.at.x << "," << c.at.y;
        s.ui->pointerUp(0, c.at);
        frame();
    }
}

TEST_F(TouchPads, HideWhileAKeyboardIsUsedAndReturnOnTouch) {
    EXPECT_TRUE(s.ui->touchControlsShown());
    s.ui->pointerDown(0, left);
    frame();
    input->setControl("<Keyboard>/d", 1);
    input->update();
    frame();
    EXPECT_FALSE(s.ui->touchControlsShown());
    EXPECT_EQ(held(), glm::vec3(0, 0, 0)); // hiding lets go of the pads
    s.ui->pointerUp(0, left);
    input->setControl("<Keyboard>/d", 0);
    frame();
    s.ui->pointerDown(0, jump);
    frame();
    EXPECT_TRUE(s.ui->touchControlsShown());
    EXPECT_EQ(held(), glm::vec3(0, 0, 1));
    // The mouse never brings them back by itself, and pad keys do not count as keyboard use.
    s.ui->pointerUp(0, jump);
    frame();
    EXPECT_TRUE(s.ui->touchControlsShown());
}

} // namespace
} // namespace tw::test
