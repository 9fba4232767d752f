// The second world played as a player reaches it: the menu's path from a fresh save to every level
// button, and from a save where "level14" is 1 the second world's page, each of its levels started
// from there and completed by its shipped timeline.
#include "WorldRunSupport.hpp"
#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/UiButton.hpp"
#include "game/progression/WorldPage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tw::test {
namespace {

struct Played {
    std::vector<std::string> scenes;
    bool refused = false; // a load of `next` was refused as an unknown scene
};

/// Plays `args` headless on the scratch save; `check` looks at the runtime after the last frame.
template <class Check>
Played play(std::vector<std::string> args, const Scratch& s, const std::string& next, Check check) {
    args.insert(args.end(), {"--headless", "--save-db", s.path("save.db")});
    Application app(CommandLine::parse(args));
    app.runtime().log().setEcho(false);
    auto& log = app.runtime().addSystem<SceneLog>();
    std::ostringstream out;
    EXPECT_EQ(app.run(out), 0) << out.str();
    check(app.runtime());
    Played p{log.scenes};
    for (auto& line : app.runtime().log().lines())
        if (line.level == LogLevel::Error && !next.empty() &&
            line.text.find("Unknown scene \"" + next + "\"") != std::string::npos)
            p.refused = true;
    return p;
}

std::string clicks(const std::vector<std::pair<int, std::string>>& list) {
    std::string s = R"({"events": [)";
    for (std::size_t i = 0; i < list.size(); ++i)
        s += (i ? ", " : "") + std::string(R"({"frame": )") + std::to_string(list[i].first) +
             R"(, "click": ")" + list[i].second + "\"}";
    return s + "]}";
}

WorldPage* page(Runtime& rt) {
    SceneObject* o = rt.scene().findById("worldpage2");
    return o ? o->getComponent<WorldPage>() : nullptr;
}

// Each step of the path with the keys that the levels before it have written: a fresh save has none, the
// player then clicks through the menu as it stands and reaches the button of the next level. The
// buttons after it stay locked, so there is exactly one way forward at each step.
TEST(WorldTwoMenu, AFreshSavesMenuReachesEveryButtonOfThePath) {
    for (int step = 1; step <= 20; ++step) {
        const int level = step <= 14 ? step : step - 14 + 4; // ilevel1…14, then slevel5…10
        const std::string scene = (step <= 14 ? "ilevel" : "slevel") + std::to_string(level);
        SCOPED_TRACE(scene);
        Scratch s("tw-worldtwo-");
        std::vector<std::string> args{"--frames", "460", "--input", s.path("menu.json")};
        for (int k = 1; k < step; ++k)
            args.insert(args.end(), {"--set-save", "level" + std::to_string(k) + "=1"});
        // Before the first world is done the menu opens on its start screen; after it, straight on the
        // level selection, where the ribbon leads to the second world's page.
        std::vector<std::pair<int, std::string>> walk;
        if (step <= 14)
            walk = {{10, "#playbutton"},
                    {220, "#ball1"},
                    {230, "#nextbutton"},
                    {420, "#levelbutton" + std::to_string(step)}};
        else
            walk = {{10, "#object1"}, {20, "#worldtwobutton" + std::to_string(step)}};
        std::ofstream(s.path("menu.json")) << clicks(walk);
        const Played p = play(args, s, "", [&](Runtime&) {});
        EXPECT_EQ(p.scenes, (std::vector<std::string>{"menutesting", scene}));
    }
}

TEST(WorldTwoMenu, TheSecondWorldsPageStaysShutUntilTheFirstWorldIsDone) {
    Scratch s("tw-worldtwo-");
    std::ofstream(s.path("menu.json")) << clicks({{10, "#playbutton"},
                                                  {220, "#ball1"},
                                                  {230, "#nextbutton"},
                                                  {420, "#object1"},
                                                  {425, "#object2"},
                                                  {430, "#worldtwobutton15"}});
    std::vector<std::string> args{"--frames", "460", "--input", s.path("menu.json")};
    for (int k = 1; k <= 13; ++k)
        args.insert(args.end(), {"--set-save", "level" + std::to_string(k) + "=1"});
    const Played p = play(args, s, "", [](Runtime& rt) {
        WorldPage* w = page(rt);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->page->activeSelf()) << "neither door is there to open it";
        for (auto& b : w->buttons)
            EXPECT_FALSE(b->isInteractable());
    });
    EXPECT_EQ(p.scenes, std::vector<std::string>{"menutesting"});
}

TEST(WorldTwoRun, FromTheFirstWorldsEndThroughTheSecondWorldsPage) {
    Scratch s("tw-worldtwo-");
    for (int k = 5; k <= 10; ++k) {
        const std::string scene = "slevel" + std::to_string(k);
        const std::string key = "level" + std::to_string(k + 10);
        const std::string next = "clevel" + std::to_string(k + 11);
        SCOPED_TRACE(scene);
        // The menu: with the first world done it opens on the level selection; the ribbon opens the page,
        // where this level's button is open and the next one's still locked.
        std::vector<std::string> args{"--frames", "30", "--input", s.path("menu.json")};
        if (k == 5)
            for (int j = 1; j <= 14; ++j)
                args.insert(args.end(), {"--set-save", "level" + std::to_string(j) + "=1"});
        // The next level's button is tried first: still locked, it does nothing.
        std::vector<std::pair<int, std::string>> walk{{10, "#object1"}};
        if (k < 10) walk.emplace_back(15, "#worldtwobutton" + std::to_string(k + 11));
        walk.emplace_back(20, "#worldtwobutton" + std::to_string(k + 10));
        std::ofstream(s.path("menu.json")) << clicks(walk);
        const Played menu = play(args, s, "", [](Runtime&) {});
        ASSERT_EQ(menu.scenes, (std::vector<std::string>{"menutesting", scene}));

        const std::string replay = std::string(TW_CONTENT_DIR) + "/replays/" + scene + ".input.json";
        const Played run =
            play({"--scene", scene, "--frames", std::to_string(framesFor(replay)), "--input", replay}, s,
                 next, [&](Runtime& rt) {
                     EXPECT_EQ(saveStore(rt).getInt(key), 1);
                     EXPECT_EQ(saveStore(rt).getInt("totallives"), 5) << "no attempt lost";
                 });
        // The next scene of the table is the third world's; until it is made its load is refused.
        EXPECT_TRUE(run.refused || (run.scenes.size() == 2 && run.scenes[1] == next))
            << "completion asks for " << next;
        EXPECT_EQ(run.scenes.front(), scene);
    }

    // Back on the menu at the end: every button of the page is open, and the menu's own buttons 15 to 18
    // are locked as its rules have them.
    std::ofstream(s.path("menu.json")) << clicks({{10, "#object1"}});
    play({"--frames", "30", "--input", s.path("menu.json")}, s, "", [](Runtime& rt) {
        WorldPage* w = page(rt);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->page->activeSelf());
        for (std::size_t i = 0; i < w->buttons.size(); ++i) {
            EXPECT_TRUE(w->buttons[i]->isInteractable()) << "page button " << i;
            EXPECT_TRUE(w->looks[i]->activeSelf()) << "page button " << i;
        }
        for (int k = 1; k <= 20; ++k)
            EXPECT_EQ(saveStore(rt).getInt("level" + std::to_string(k)), 1) << k;
    });
}

} // namespace
} // namespace tw::test
