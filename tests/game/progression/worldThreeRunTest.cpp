// The second and third worlds played on one save: from a save where "level15" is 1, each level from
// slevel5 to clevel30 is started and its shipped timeline completes it, writes its level key and asks
// for the next scene of the table, the last one for "hlevel31". And the menu, opened on a save from the
// middle of the third world, leads into the next level to play.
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
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace tw::test {
namespace {

/// What a level's play left behind: the scenes entered, the first scene's level key, and the save as the
/// next scene began (read then, so that the frames played on in the next scene do not count).
class LevelLog : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Report; }
    void sceneChanged(Runtime& rt, Scene& scene) override {
        scenes.push_back(scene.name());
        if (scenes.size() == 1) {
            SceneObject* holder = scene.findWithTag("GameManger");
            GameManger* gm = holder ? holder->getComponent<GameManger>() : nullptr;
            if (gm) levelnumber = gm->levelnumber;
            return;
        }
        if (scenes.size() == 2 && !levelnumber.empty()) {
            keyAtChange = saveStore(rt).getInt(levelnumber);
            livesAtChange = saveStore(rt).getInt("totallives");
        }
    }
    std::vector<std::string> scenes;
    std::string levelnumber;
    int keyAtChange = -1;
    int livesAtChange = -1;
};

std::vector<std::string> sceneList() {
    std::ifstream in(std::string(TW_CONTENT_DIR) + "/scenes/build.json");
    return nlohmann::json::parse(in)["scenes"].get<std::vector<std::string>>();
}

TEST(WorldThreeRun, FromLevel15ThroughTheSecondAndThirdWorldsToTheFourth) {
    std::vector<std::string> chain;
    for (int k = 5; k <= 10; ++k)
        chain.push_back("slevel" + std::to_string(k));
    for (int k = 16; k <= 30; ++k)
        chain.push_back("clevel" + std::to_string(k));
    const auto list = sceneList();
    std::string missing;
    for (auto& scene : chain)
        if (std::find(list.begin(), list.end(), scene) == list.end()) missing += " " + scene;
    if (!missing.empty()) GTEST_SKIP() << "waits for the scenes" << missing;

    Scratch s("tw-worldthree-");
    std::set<std::string> completed;
    std::string lastNext;
    bool first = true;
    for (auto& scene : chain) {
        SCOPED_TRACE(scene);
        const std::string replay = std::string(TW_CONTENT_DIR) + "/replays/" + scene + ".input.json";
        std::vector<std::string> args = {
            "--scene",    scene,       "--frames",       std::to_string(framesFor(replay)), "--input", replay,
            "--headless", "--save-db", s.path("save.db")};
        if (first) args.insert(args.end(), {"--set-save", "level15=1", "--set-save", "totallives=5"});
        first = false;
        Application app(CommandLine::parse(args));
        app.runtime().log().setEcho(false);
        auto& log = app.runtime().addSystem<LevelLog>();
        std::ostringstream out;
        EXPECT_EQ(app.run(out), 0) << out.str();

        ASSERT_FALSE(log.levelnumber.empty()) << "the level has its GameManger";
        const std::string next = GameManger::nextSceneAfter(log.levelnumber);
        ASSERT_FALSE(next.empty()) << log.levelnumber << " leads somewhere";
        lastNext = next;
        if (std::find(list.begin(), list.end(), next) != list.end()) {
            EXPECT_EQ(log.scenes, (std::vector<std::string>{scene, next}));
            EXPECT_EQ(log.keyAtChange, 1) << log.levelnumber << " written at completion";
            EXPECT_EQ(log.livesAtChange, 5) << "no attempt lost on the way";
        } else {
            // A scene still to be made: the request is refused by name, and the level stays.
            EXPECT_EQ(log.scenes, std::vector<std::string>{scene});
            EXPECT_EQ(saveStore(app.runtime()).getInt(log.levelnumber), 1);
            const auto& lines = app.runtime().log().lines();
            EXPECT_TRUE(std::any_of(
                lines.begin(), lines.end(),
                [&](const LogLine& l) { return l.text.find("\"" + next + "\"") != std::string::npos; }))
                << "asked for " << next;
        }
        completed.insert(log.levelnumber);
    }
    for (int k = 15; k <= 30; ++k)
        EXPECT_TRUE(completed.count("level" + std::to_string(k))) << "level" << k << " written";
    EXPECT_EQ(lastNext, "hlevel31");
}

// A player who has finished the first world and the third up to level 25: the menu opens on the level
// selection, buttons 19 to 25 are open and 26 to 30 not; a locked button does nothing and the open
// one after level 25 starts clevel26.
TEST(WorldThreeRun, AMidWorldSaveLeadsFromTheMenuIntoTheNextLevel) {
    Scratch s("tw-worldthree-");
    std::ofstream(s.path("menu.json")) << R"({"events": [
        {"frame": 90, "click": "#levelbutton27"}, {"frame": 100, "click": "#levelbutton26"}]})";
    std::vector<std::string> args = {"--frames",          "110",        "--input",
                                     s.path("menu.json"), "--headless", "--save-db",
                                     s.path("save.db"),   "--set-save", "level14=1"};
    for (int k = 19; k <= 25; ++k)
        args.insert(args.end(), {"--set-save", "level" + std::to_string(k) + "=1"});
    Application app(CommandLine::parse(args));
    app.runtime().log().setEcho(false);
    auto& log = app.runtime().addSystem<LevelLog>();
    struct MenuProbe : System {
        SystemPhase phase() const override { return SystemPhase::Report; }
        void frameEnd(Runtime& rt) override {
            if (++frames != 80) return;
            SceneObject* holder = rt.scene().findById("menu");
            auto* menu = holder ? holder->getComponent<menumanger>() : nullptr;
            if (!menu) return;
            opened = menu->levelselection && menu->levelselection->activeSelf();
            for (int k = 19; k <= 30; ++k)
                open.push_back(menu->button[k] && menu->button[k]->isInteractable());
        }
        int frames = 0;
        bool opened = false;
        std::vector<bool> open;
    };
    auto& probe = app.runtime().addSystem<MenuProbe>();
    std::ostringstream out;
    EXPECT_EQ(app.run(out), 0) << out.str();
    EXPECT_TRUE(probe.opened) << "the menu opens on the level selection";
    EXPECT_EQ(probe.open, (std::vector<bool>{true, true, true, true, true, true, true, false, false, false,
                                             false, false}))
        << "buttons 19 to 30";
    EXPECT_EQ(log.scenes, (std::vector<std::string>{"menutesting", "clevel26"}));
}

} // namespace
} // namespace tw::test
