// The whole game in one headless run from a fresh save: the menu's clicks and every level's shipped
// timeline, through all five worlds to the end-of-game scene.
#include "LevelRun.hpp"

#include <algorithm>
#include <map>

namespace {

using nlohmann::json;
using tw::test::LevelRun;
namespace fs = std::filesystem;

/// One stretch of the run: a level played by its timeline, or a menu scene with clicks (frames from the
/// scene's start) that loads `next`.
struct Leg {
    std::string scene;
    std::vector<std::pair<int, std::string>> clicks; // empty for a level
    std::string next;                                // the scene the clicks load
    std::vector<std::string> keys;                   // keys at 1 when a menu is reached
};

std::vector<std::string> sceneList() {
    std::ifstream in(fs::path(TW_CONTENT_DIR) / "scenes" / "build.json");
    return json::parse(in)["scenes"].get<std::vector<std::string>>();
}

std::string key(int n) {
    return "level" + std::to_string(n);
}

std::vector<Leg> theGame() {
    std::vector<Leg> legs;
    auto levels = [&](const std::string& stem, int from, int to) {
        for (int n = from; n <= to; ++n)
            legs.push_back({stem + std::to_string(n), {}, "", {}});
    };
    auto keysUpTo = [](int last) {
        std::vector<std::string> k;
        for (int n = 1; n <= last; ++n)
            if (n != 36) k.push_back(key(n));
        return k;
    };
    // The start screen, the ball selection, the level selection and its first button.
    legs.push_back(
        {"menutesting", {{10, "#playbutton"}, {230, "#nextbutton"}, {420, "#levelbutton1"}}, "ilevel1", {}});
    levels("ilevel", 1, 14);
    // Back on the menu's level selection: the second world's door and the page's first button.
    legs.push_back({"menutesting", {{30, "#object1"}, {60, "#worldtwobutton15"}}, "slevel5", keysUpTo(14)});
    levels("slevel", 5, 5); // its completion goes on into the third world
    levels("clevel", 16, 30);
    levels("hlevel", 31, 35);
    // The end of the fourth world: on to the fifth.
    legs.push_back({"menusence", {{90, "#onwardbutton"}}, "hlevel37", keysUpTo(35)});
    levels("hlevel", 37, 47);
    return legs;
}

TEST(WholeGameRun, FromAFreshSaveThroughEveryWorldToTheEndOfTheGame) {
#if defined(__SANITIZE_ADDRESS__)
    // Each level's timeline runs under the sanitizers on its own (one test per level); the whole game
    // played twice over in an unoptimised build would take most of the run's time budget.
    GTEST_SKIP() << "the whole game in one run is left to the optimised builds";
#endif
    const std::vector<Leg> legs = theGame();
    const auto names = sceneList();
    std::string missing;
    for (const auto& leg : legs)
        if (std::find(names.begin(), names.end(), leg.scene) == names.end()) missing += " " + leg.scene;
    if (!missing.empty()) GTEST_SKIP() << "waits for the scenes" << missing;

    // Each stretch played alone tells when it hands over; a scene brought in by a load plays as one the
    // game starts in, so the stretches chain one after another.
    json chained = {{"events", json::array()}};
    std::vector<std::string> expected;
    long long start = 0;
    for (const auto& leg : legs) {
        SCOPED_TRACE(leg.scene);
        expected.push_back(leg.scene);
        json events = json::array();
        long long handover = -1;
        if (leg.clicks.empty()) {
            std::ifstream in(fs::path(TW_CONTENT_DIR) / "replays" / (leg.scene + ".input.json"));
            events = json::parse(in)["events"];
            // Long enough for the timeline's last input, the finish and the fade into the next scene.
            long long last = 0;
            for (const auto& e : events)
                last = std::max(last, e["frame"].get<long long>());
            LevelRun alone("game_" + leg.scene, leg.scene, leg.scene + ".input.json",
                           static_cast<int>(last) + 900, "--headless");
            ASSERT_EQ(alone.status, 0) << (alone.dir / "out.txt");
            for (auto& o : alone.of("scene_load"))
                if (o["name"] != leg.scene && handover < 0) handover = o["frame"];
        } else {
            for (const auto& [frame, target] : leg.clicks)
                events.push_back({{"frame", frame}, {"click", target}});
            const auto input =
                fs::path(TW_BINARY_DIR) / "test-output" / "levels" / ("game_" + leg.scene + ".json");
            fs::create_directories(input.parent_path());
            std::ofstream(input) << json{{"events", events}}.dump();
            std::string saves;
            for (const auto& k : leg.keys)
                saves += " --set-save " + k + "=1";
            LevelRun alone("game_menu_" + leg.next, leg.scene, input.string(), leg.clicks.back().first + 30,
                           "--headless" + saves);
            ASSERT_EQ(alone.status, 0) << (alone.dir / "out.txt");
            for (auto& o : alone.of("scene_load"))
                if (o["name"] == leg.next && handover < 0) handover = o["frame"];
        }
        ASSERT_GT(handover, 0) << "the stretch hands over to the next scene";
        std::map<std::string, bool> held;
        for (auto e : events) {
            e["frame"] = e["frame"].get<long long>() + start;
            if (e.contains("control")) held[e["control"]] = e["value"] != 0;
            chained["events"].push_back(e);
        }
        start += handover + 1; // the next scene starts on the frame after its load
        // Each timeline starts with nothing held, as a level started on its own does: whatever a
        // stretch still holds at its end is let go as the next scene starts.
        for (const auto& [control, down] : held)
            if (down) chained["events"].push_back({{"frame", start}, {"control", control}, {"value", 0}});
    }
    expected.push_back("menusence");
    const auto input = fs::path(TW_BINARY_DIR) / "test-output" / "levels" / "whole_game.input.json";
    std::ofstream(input) << chained.dump();

    LevelRun run("whole_game", "menutesting", input.string(), static_cast<int>(start) + 60, "--headless");
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    std::vector<std::string> loads;
    for (auto& e : run.of("scene_load"))
        loads.push_back(e["name"]);
    EXPECT_EQ(loads, expected) << "every stretch in order, without a reload, to the second end";
    EXPECT_EQ(run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "die"; }), -1);
    for (int n = 1; n <= 47; ++n) {
        if (n == 36) continue; // no level carries it
        EXPECT_GE(run.saveFrame(key(n), 1), 0) << key(n) << " is written";
    }
    EXPECT_GT(run.of("scene_load").back()["frame"].get<long long>(), run.saveFrame(key(47), 1))
        << "the end of the game follows the last level";
}

} // namespace
