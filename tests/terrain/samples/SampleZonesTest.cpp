/*
 * Checks the win and fail zones, the way out to the first scene, the following camera and the win
 * message. A runner is moved straight into trigger boxes, and the frames that follow let physics
 * report the entry. Scene changes are read back from the trace, as the list of scene indices
 * loaded so far. The win message is drawn with Dear ImGui in a context without a window, where the
 * tests supply the pointer and the button state.
 */
#include "terrain/samples/CameraController.hpp"
#include "terrain/samples/Fail.hpp"
#include "terrain/samples/Player.hpp"
#include "terrain/samples/SceneController.hpp"
#include "terrain/samples/Win.hpp"

#include "SampleTestSupport.hpp"

#include "engine/physics3d/BoxTrigger3D.hpp"
#include "engine/physics3d/CharacterMover3D.hpp"
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

using namespace tw;

namespace {

// A runtime whose scene list is {"menu", "sample"}, running "sample", with a runner at the origin.
struct Zones : ::testing::Test, test::SampleRuntime {
    Player* player = nullptr;
    CharacterMover3D* mover = nullptr;
    Zones() {
        // The running scene is index 1, so that reloading it can be told from going to the first
        // scene, index 0.
        rt.setSceneProvider(std::make_unique<test::ListedScenes>(std::vector<std::string>{"menu", "sample"}));
        rt.loadSceneNow(1);
        // Capture starts after the fixture's own load, so the list of loads is empty at the start
        // of each test. The runner is created after that load too, to be in the scene that runs.
        rt.trace().captureInMemory();
        auto& o = rt.scene().createObject("runner");
        mover = &o.addComponent<CharacterMover3D>();
        player = &o.addComponent<Player>();
    }
    template <class T> T& zone(glm::vec3 at) {
        auto& o = rt.scene().createObject("zone");
        o.transform().setPosition(at);
        // The box is 2 units wide, so a zone at x 10 reaches from 9 to 11 and a runner at the
        // origin is well outside it.
        o.addComponent<BoxTrigger3D>().size = {2, 2, 2};
        return o.addComponent<T>();
    }
    std::vector<int> loads() const {
        std::vector<int> out;
        for (const auto& e : rt.trace().events())
            if (e.value("ev", "") == "scene_load") out.push_back(e["index"].get<int>());
        return out;
    }
};

TEST_F(Zones, WinStopsTheRunnerOnEntryAndNeedsItsReference) {
    Win& win = zone<Win>({10, 0, 0});
    win.Player.reset(player);
    // Stands in the same place as the other zone, so one move enters both and only the reference
    // makes the difference.
    Win& unset = zone<Win>({10, 0, 0});
    frames(2);
    EXPECT_FALSE(win.won());
    mover->move({10, 0, 0});
    frames(2); // a fixed step sees the entry
    EXPECT_TRUE(win.won());
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(unset.won()) << "without its runner the handler ends";
}

TEST_F(Zones, FailReloadsTheCurrentSceneAndEscapeGoesToTheFirst) {
    zone<Fail>({0, -10, 0});
    frames(2);
    EXPECT_TRUE(loads().empty());
    mover->move({0, -10, 0});
    frames(2);
    EXPECT_EQ(loads(), std::vector<int>{1});
    EXPECT_EQ(rt.scene().name(), "sample");

    // Added only now, because the reload has put a new scene in place of the one the test began
    // with.
    rt.scene().createObject("exit").addComponent<SceneController>();
    frames(3);
    EXPECT_EQ(loads(), std::vector<int>{1});
    input->setControl("<Keyboard>/escape", 1);
    frames(1);
    EXPECT_EQ(loads(), (std::vector<int>{1, 0}));
    EXPECT_EQ(rt.scene().name(), "menu");
}

TEST_F(Zones, TheCameraFollowsAcrossAtOnceAndEasesInHeight) {
    auto& cam = rt.scene().createObject("camera");
    cam.transform().setPosition({0, 0, -10});
    auto& camera = cam.addComponent<Camera>();
    auto& follow = cam.addComponent<CameraController>();
    follow.Target.reset(&player->object());
    // Switched off so that the player's own movement does not carry the runner away from the
    // height the camera has to reach.
    player->setEnabled(false);
    player->transform().setPosition({4, 6, 0});
    frames(1);
    EXPECT_EQ(camera.transparencySortMode, TransparencySortMode::Orthographic);
    const glm::vec3 at = cam.transform().position();
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    // One frame closes 1.5/60, or 2.5 %, of the 6 units: 0.15.
    EXPECT_NEAR(at.y, 6.0f * 1.5f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(at.z, -10.0f);
    // If every frame closes the same 2.5 % of what is left, far less than the tolerance remains
    // after 600.
    frames(600);
    EXPECT_NEAR(cam.transform().position().y, 6.0f, 1e-3f);

    auto& lost = rt.scene().createObject("lost").addComponent<CameraController>();
    frames(1);
    EXPECT_FALSE(lost.enabled());
}

// Dear ImGui without a window: a context with the default font and a fixed screen.
struct Gui {
    ImGuiContext* context;
    Gui() {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr; // no layout file left behind by the test
        io.DisplaySize = {800, 600};
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels;
        int w, h;
        // Asking for the pixels builds the font atlas, which a renderer would otherwise see to
        // before the first frame. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~Gui() { ImGui::DestroyContext(context); }
    // One GUI frame with the pointer at `mouse`; returns whether anything was drawn.
    bool frame(Component& c, ImVec2 mouse, bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        c.onGui();
        ImGui::Render();
        return ImGui::GetDrawData()->TotalVtxCount > 0;
    }
};

TEST_F(Zones, WinShowsItsMessageOnceWonAndOkGoesToTheFirstScene) {
    Gui gui;
    Win& win = zone<Win>({10, 0, 0});
    win.Player.reset(player);
    EXPECT_FALSE(gui.frame(win, {0, 0})) << "nothing before the win";
    mover->move({10, 0, 0});
    frames(2); // a fixed step sees the entry
    ASSERT_TRUE(win.won());
    EXPECT_TRUE(gui.frame(win, {0, 0}));

    // Find the button down the middle of the screen, then click it.
    ImGuiWindow* window = ImGui::FindWindowByName("##win");
    ASSERT_NE(window, nullptr);
    // The id is hashed from the label within the window, so it matches only while the button is
    // labelled exactly "Ok".
    const ImGuiID ok = window->GetID("Ok");
    float y = 0;
    // Each pass draws a frame and then steps y, so y ends 2 pixels below the point that first
    // hovered the button. The click still lands as long as the button is taller than that.
    for (; y < 600 && GImGui->HoveredId != ok; y += 2)
        gui.frame(win, {400, y});
    ASSERT_EQ(GImGui->HoveredId, ok);
    EXPECT_GT(y, 300) << "below the label, which holds the middle";
    // The button acts on release, not on press: after this frame no load is pending, and after the
    // next one it is. The load itself is carried out by the runtime's next frame.
    gui.frame(win, {400, y}, true);
    EXPECT_FALSE(rt.loadPending());
    gui.frame(win, {400, y}, false);
    EXPECT_TRUE(rt.loadPending());
    frames(1);
    EXPECT_EQ(loads(), std::vector<int>{0});
}

} // namespace
