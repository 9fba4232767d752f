// The fourth world played headless on one save: from a save where "level30" is 1, each level's shipped
// timeline completes it and asks for the next; after "level35" the world-end scene celebrates and its
// way on asks for the fifth world. And a player who quit inside the fourth world finds the way back in
// from the menus, as does one who quit inside the fifth.
#include "WorldRunSupport.hpp"
#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/UiButton.hpp"
#include "game/progression/LaterLevels.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tw::test {
namespace {

bool inSceneList(const std::string& scene) {
    std::ifstream in(std::filesystem::path(TW_CONTENT_DIR) / "scenes" / "build.json");
    const auto names = nlohmann::json::parse(in)["scenes"];
    return std::find(names.begin(), names.end(), scene) != names.end();
}

TEST(WorldFourRun, FromLevel30ThroughLevels31To35ToTheWorldEndAndOn) {
    Scratch s("tw-world4run-");
    for (int k = 31; k <= 35; ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        const std::string scene = "hlevel" + std::to_string(k);
        const std::string next = k < 35 ? "hlevel" + std::to_string(k + 1) : "menusence";
        const std::string replay = std::string(TW_CONTENT_DIR) + "/replays/" + scene + ".input.json";
        std::vector<std::string> args{"--scene", scene, "--frames", std::to_string(framesFor(replay)),
                                      "--input", replay};
        if (k == 31) args.insert(args.end(), {"--set-save", "level30=1", "--set-save", "totallives=5"});
        const auto scenes = play(args, s, [&](Runtime& rt) {
            EXPECT_EQ(saveStore(rt).getInt("level" + std::to_string(k)), 1);
            EXPECT_EQ(saveStore(rt).getInt("totallives"), 5) << "no attempt lost on the way";
            if (k < 35) return;
            SceneObject* world = rt.scene().findById("worldend");
            SceneObject* game = rt.scene().findById("gameend");
            ASSERT_TRUE(world && game);
            EXPECT_TRUE(world->activeSelf()) << "the end of the fourth world";
            EXPECT_FALSE(game->activeSelf());
        });
        EXPECT_EQ(scenes, (std::vector<std::string>{scene, next}));
    }

    // The way on, clicked on the world-end screen.
    std::ofstream(s.path("onward.json")) << R"({"events": [{"frame": 30, "click": "#onwardbutton"}]})";
    std::vector<std::string> errors;
    const auto scenes = play({"--scene", "menusence", "--frames", "40", "--input", s.path("onward.json")}, s,
                             [&](Runtime& rt) {
                                 for (auto& l : rt.log().lines())
                                     if (l.level == LogLevel::Error) errors.push_back(l.text);
                             });
    if (inSceneList("hlevel37")) {
        EXPECT_EQ(scenes, (std::vector<std::string>{"menusence", "hlevel37"}));
    } else {
        // The fifth world is not made yet: the load is asked for and refused by name.
        EXPECT_EQ(scenes, (std::vector<std::string>{"menusence"}));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"hlevel37\""), std::string::npos) << errors[0];
    }
}

TEST(WorldFourRun, AfterQuittingInTheFourthWorldTheMenusLeadToTheNextLevel) {
    Scratch s("tw-world4run-");
    // Levels up to 32 done in an earlier session; the game starts again on the menu.
    std::ofstream(s.path("menu.json")) << R"({"events": [
        {"frame": 10, "click": "#playbutton"}, {"frame": 220, "click": "#ball1"}, {"frame": 230, "click": "#nextbutton"},
        {"frame": 420, "click": "#laterbutton34"}, {"frame": 425, "click": "#laterentry"},
        {"frame": 440, "click": "#laterbutton34"}, {"frame": 445, "click": "#laterbutton33"}]})";
    std::vector<std::string> args = {"--frames", "450", "--input", s.path("menu.json")};
    for (int k = 1; k <= 32; ++k)
        args.insert(args.end(), {"--set-save", "level" + std::to_string(k) + "=1"});
    const auto scenes = play(args, s, [](Runtime&) {});
    EXPECT_EQ(scenes, (std::vector<std::string>{"menutesting", "hlevel33"}))
        << "the locked 34 does nothing, on the page or hidden under it; the open 33 plays";

    const std::string replay = std::string(TW_CONTENT_DIR) + "/replays/hlevel33.input.json";
    const auto next =
        play({"--scene", "hlevel33", "--frames", std::to_string(framesFor(replay)), "--input", replay}, s,
             [](Runtime& rt) { EXPECT_EQ(saveStore(rt).getInt("level33"), 1); });
    EXPECT_EQ(next, (std::vector<std::string>{"hlevel33", "hlevel34"}));
}

TEST(WorldFiveRun, AfterQuittingInTheFifthWorldTheMenusLeadToTheNextLevel) {
    Scratch s("tw-world4run-");
    // Every level up to 41 done in an earlier session; the game starts again on the menu, and the
    // later levels' page opens the next one, 42, while 43 stays locked.
    std::ofstream(s.path("menu.json")) << R"({"events": [
        {"frame": 10, "click": "#playbutton"}, {"frame": 220, "click": "#ball1"}, {"frame": 230, "click": "#nextbutton"},
        {"frame": 425, "click": "#laterentry"}, {"frame": 440, "click": "#laterbutton43"},
        {"frame": 445, "click": "#laterbutton42"}]})";
    std::vector<std::string> args = {"--frames", "450", "--input", s.path("menu.json")};
    for (int k = 1; k <= 41; ++k)
        if (k != 36) args.insert(args.end(), {"--set-save", "level" + std::to_string(k) + "=1"});
    const auto scenes = play(args, s, [](Runtime&) {});
    EXPECT_EQ(scenes, (std::vector<std::string>{"menutesting", "hlevel42"}))
        << "the locked 43 does nothing; the open 42 plays";

    // Its timeline finishes it and the fifth world goes on (completion, the fade, the next scene).
    const auto next = play({"--scene", "hlevel42", "--frames", "4145", "--input",
                            std::string(TW_CONTENT_DIR) + "/replays/hlevel42.input.json"},
                           s, [](Runtime& rt) { EXPECT_EQ(saveStore(rt).getInt("level42"), 1); });
    EXPECT_EQ(next, (std::vector<std::string>{"hlevel42", "hlevel43"}));
}

} // namespace
} // namespace tw::test
