// A player who quit in the middle of the third world comes back through the menu: with the keys of
// every level up to the one before saved, the menu opens on the level selection, the button of the
// level after the last one completed is open, and a click on it lands in that level.
#include "WorldRunSupport.hpp"
#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/UiButton.hpp"
#include "game/player/GameManger.hpp"
#include "game/progression/menumanger.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tw::test {
namespace {

struct Case {
    int completed; // "level1" ... this key are saved as 1
    const char* button;
    const char* scene; // where the click lands, or "" for a locked button
};

class WorldThreeReturn : public ::testing::TestWithParam<Case> {};

TEST_P(WorldThreeReturn, TheMenuLeadsBackIntoTheWorld) {
    const auto [completed, button, scene] = GetParam();
    Scratch s("tw-worldthree-");
    std::ofstream(s.path("menu.json")) << R"({"events": [{"frame": 90, "click": "#)" << button << R"("}]})";
    std::vector<std::string> args{"--scene",    "menutesting", "--frames",
                                  "130",        "--input",     s.path("menu.json"),
                                  "--headless", "--save-db",   s.path("save.db")};
    for (int k = 1; k <= completed; ++k)
        args.insert(args.end(), {"--set-save", "level" + std::to_string(k) + "=1"});
    Application app(CommandLine::parse(args));
    app.runtime().log().setEcho(false);
    auto& log = app.runtime().addSystem<SceneLog>();
    std::ostringstream out;
    ASSERT_EQ(app.run(out), 0) << out.str();

    if (*scene == '\0') {
        EXPECT_EQ(log.scenes, (std::vector<std::string>{"menutesting"})) << "the locked button loads nothing";
        auto* menu = app.runtime().scene().findById("menu")->getComponent<menumanger>();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->levelselection->activeSelf()) << "the menu opened on the level selection";
        const int index = std::stoi(std::string(button).substr(11)) - 1; // levelbutton<k> is button[k-1]
        EXPECT_FALSE(menu->button[index]->isInteractable()) << button;
        EXPECT_TRUE(menu->button[index - 1]->isInteractable()) << "the one before it is open";
        return;
    }
    EXPECT_EQ(log.scenes, (std::vector<std::string>{"menutesting", scene}));
    auto* gm = app.runtime().scene().findById("gm");
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->getComponent<GameManger>()->levelnumber, "level" + std::string(scene).substr(6));
    EXPECT_EQ(saveStore(app.runtime()).getInt("level" + std::to_string(completed)), 1)
        << "the progress saved before is kept";
}

// Keys "level20" to "level22" open the buttons of clevel21 to clevel23; the button after the last
// completed level stays shut. The menu has no button for clevel16 to clevel20: its buttons 16 to 20
// belong to the second world.
INSTANTIATE_TEST_SUITE_P(Levels, WorldThreeReturn,
                         ::testing::Values(Case{20, "levelbutton21", "clevel21"},
                                           Case{22, "levelbutton23", "clevel23"},
                                           Case{20, "levelbutton22", ""}),
                         [](const auto& test) {
                             return std::string(test.param.button) + (*test.param.scene ? "" : "_locked");
                         });

// Levels 16 to 20 of this world have no menu button of their own (those buttons play the second
// world's scenes): the later levels' page brings a player who quit there back in.
TEST(WorldThreeLaterPage, LeadsBackToLevels16To20) {
    Scratch s("tw-worldthree-");
    std::ofstream(s.path("menu.json")) << R"({"events": [
        {"frame": 10, "click": "#playbutton"}, {"frame": 220, "click": "#ball1"}, {"frame": 230, "click": "#nextbutton"},
        {"frame": 425, "click": "#laterentry"}, {"frame": 440, "click": "#laterbutton18"},
        {"frame": 445, "click": "#laterbutton17"}]})";
    std::vector<std::string> args = {"--frames", "450", "--input", s.path("menu.json")};
    for (int k = 1; k <= 16; ++k)
        args.insert(args.end(), {"--set-save", "level" + std::to_string(k) + "=1"});
    EXPECT_EQ(play(args, s, [](Runtime&) {}), (std::vector<std::string>{"menutesting", "clevel17"}))
        << "the locked 18 does nothing; 17, opened by \"level16\", plays";
}

} // namespace
} // namespace tw::test
