// The first world played from a fresh save: the menu's clicks start level 1, each level's shipped
// timeline completes it and asks for the next scene, and after level 14 the menu opens on the level
// selection with the way to the second world shown.
#include "WorldRunSupport.hpp"
#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/UiButton.hpp"
#include "game/progression/menumanger.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tw::test {
namespace {

TEST(WorldRun, FromAFreshSaveThroughLevels1To14BackToTheLevelSelection) {
    Scratch s;
    std::ofstream(s.path("menu.json")) << R"({"events": [
        {"frame": 10, "click": "#playbutton"}, {"frame": 220, "click": "#ball1"}, {"frame": 230, "click": "#nextbutton"},
        {"frame": 420, "click": "#levelbutton1"}]})";
    EXPECT_EQ(play({"--frames", "430", "--input", s.path("menu.json")}, s, [](Runtime&) {}),
              (std::vector<std::string>{"menutesting", "ilevel1"}));

    for (int k = 1; k <= 14; ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        const std::string scene = "ilevel" + std::to_string(k);
        const std::string next = k < 14 ? "ilevel" + std::to_string(k + 1) : "menutesting";
        const std::string replay = std::string(TW_CONTENT_DIR) + "/replays/" + scene + ".input.json";
        const auto scenes =
            play({"--scene", scene, "--frames", std::to_string(framesFor(replay)), "--input", replay}, s,
                 [&](Runtime& rt) {
                     EXPECT_EQ(saveStore(rt).getInt("level" + std::to_string(k)), 1);
                     EXPECT_EQ(saveStore(rt).getInt("totallives"), 5) << "no attempt lost on the way";
                     if (k < 14) return;
                     // Back on the menu: it opened on the level selection, the second world's
                     // door shown.
                     auto* menu = rt.scene().findById("menu")->getComponent<menumanger>();
                     ASSERT_NE(menu, nullptr);
                     EXPECT_FALSE(menu->startmenu->activeSelf());
                     EXPECT_TRUE(menu->levelselection->activeSelf());
                     EXPECT_TRUE(menu->object1->activeSelf());
                     EXPECT_TRUE(menu->object2->activeSelf());
                     for (int b = 0; b <= 13; ++b)
                         EXPECT_TRUE(menu->button[b]->isInteractable()) << "button " << b;
                     for (int b = 14; b <= 18; ++b)
                         EXPECT_FALSE(menu->button[b]->isInteractable()) << "button " << b;
                 });
        EXPECT_EQ(scenes, (std::vector<std::string>{scene, next}));
    }
}

} // namespace
} // namespace tw::test
