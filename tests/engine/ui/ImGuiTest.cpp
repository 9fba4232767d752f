// The immediate-mode GUI on an offscreen window: components' onGui and the inspector.
#include "tests/engine/render/OffscreenView.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include "engine/render/DebugDraw.hpp"
#include "engine/render/DebugShapeSource.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/DebugOverlay.hpp"
#include "engine/ui/ImGuiLayer.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

namespace tw::test {
namespace {

// Counts its GUI passes and draws a small window at a fixed place, so that the test knows where to
// look for lit pixels.
struct GuiProbe : Component {
    int passes = 0;
    bool clicked = false;
    void onGui() override {
        ++passes;
        ImGui::SetNextWindowPos({700, 40});
        ImGui::Begin("Result", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::PushFont(ImGuiLayer::fontFor(70));
        ImGui::TextUnformatted("WIN!");
        ImGui::PopFont();
        // Button stands on the left of the "or" so that it is drawn in every pass; with clicked
        // first, the button would vanish once it had been pressed.
        clicked = ImGui::Button("Ok", {100, 0}) || clicked;
        ImGui::End();
    }
};

struct Shapes : DebugShapeSource {
    int draws = 0;
    void drawDebugShapes(DebugDraw& d) override {
        ++draws;
        d.circle({0, 0}, 1.0f, {1, 0, 0, 1});
        const glm::vec2 square[] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
        d.polygon(square, {0, 1, 0, 1});
    }
};

TEST(ImGuiFrame, ComponentsAndTheInspectorDrawInTheGuiPass) {
    UiScene s;
    OffscreenView view;
    view.size = {1280, 720};
    view.open(*s.rt.service<TextureLibrary>());
    ImGuiLayer gui(view.window->handle(), view.window->glContext(), view.window->gles());
    // The runtime takes ownership and returns the interface, so the cast recovers the concrete
    // type for reading its counter.
    auto& shapes = static_cast<Shapes&>(s.rt.provide<DebugShapeSource>(std::make_unique<Shapes>()));
    s.load({{{"id", "cam"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}}});
    auto& probe = s.object("receiver").addComponent<GuiProbe>();
    auto& hidden = s.object("cam").addComponent<GuiProbe>();
    hidden.setEnabled(false);
    saveStore(s.rt).setInt("star", 4);
    DebugOverlay inspector(s.rt);
    inspector.toggle();

    // Each frame clears to opaque black and draws between beginFrame and endFrame, so the pixels
    // read afterwards belong to the last frame alone.
    for (int frame = 0; frame < 3; ++frame) { // the GUI lays windows out over a couple of frames
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        gui.beginFrame();
        ImGuiLayer::drawComponents(s.rt.scene());
        inspector.draw(view.size);
        gui.endFrame();
    }
    EXPECT_EQ(probe.passes, 3);
    EXPECT_EQ(hidden.passes, 0); // disabled components get no GUI pass
    EXPECT_EQ(shapes.draws, 3);

    const Image img = view.device->readPixels(view.size);
    // Counts the pixels that differ from the clear colour; x1 and y1 are exclusive.
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += at(img, x, y) != glm::ivec4(0, 0, 0, 255);
        return n;
    };
    EXPECT_GT(lit(20, 20, 200, 200), 1000); // the inspector window
    EXPECT_GT(lit(710, 50, 830, 110), 200); // the probe's big label
    // The origin is at the centre, (640, 360), so the circle's right edge is at x = 640 + 72 =
    // 712, within this strip.
    EXPECT_GT(lit(705, 355, 720, 365), 0);  // the circle of radius 1 around the origin (72 pixels a unit)
    // Shapes are outlines: the circle passes 72 pixels from the centre and the square 144, so this
    // patch stays black.
    EXPECT_EQ(lit(620, 340, 660, 380), 0);  // inside it: nothing
}

} // namespace
} // namespace tw::test
