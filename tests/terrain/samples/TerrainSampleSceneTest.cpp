// The shipped terrain sample: the shipped replay wins it; running off the start ground fails it.
#include "terrain/samples/PlatformController.hpp"
#include "terrain/samples/Win.hpp"

#include "SampleSceneRun.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tw;

namespace {

namespace fs = std::filesystem;

TEST(TerrainSampleScene, TheReplayRunsAlongThePlatformsIntoTheWinZone) {
    test::SampleSceneRun run("win", fs::path(TW_CONTENT_DIR) / "replays" / "terrain_sample.input.json");
    Win* win = run.rt->scene().findByName("WinZone")->getComponent<Win>();
    Player* player = run.player();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(player, nullptr);

    run.frames(2);
    const auto& platforms =
        run.rt->scene().findByName("Platforms")->getComponent<PlatformController>()->platforms();
    ASSERT_EQ(platforms.size(), 12u);
    const float lastPlatform = platforms.back()->transform().position().x;

    int frame = 2;
    for (; frame < 600 && !win->won(); ++frame)
        run.frames(1);
    ASSERT_TRUE(win->won()) << "runner at x " << run.runner()->transform().position().x;
    EXPECT_FALSE(player->enabled());
    const glm::vec3 at = run.runner()->transform().position();
    EXPECT_GT(at.x, lastPlatform + 5.0f) << "past the last platform";

    // Won for good: the runner stands still, the scene stays, it never fell on the way.
    run.frames(60);
    EXPECT_TRUE(win->won());
    EXPECT_EQ(run.runner()->transform().position(), at);
    int loads = 0;
    for (const auto& e : run.rt->trace().events())
        loads += e.value("ev", "") == "scene_load";
    EXPECT_EQ(loads, 1) << "only the first load";
}

// Through the executable: hold left from frame 20, off the start ground's left end.
TEST(TerrainSampleScene, FallingIntoTheFailZoneReloadsTheScene) {
    const fs::path dir = fs::path(TW_BINARY_DIR) / "test-output" / "terrain-sample-fail";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "left.json")
        << R"({"events": [{"frame": 20, "control": "<Keyboard>/leftArrow", "value": 1}]})";
    auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    const std::string cmd =
        quoted(TW_TUMBLEWICK_EXE) + " --headless --scene terrain_sample --frames 240 --input " +
        quoted(dir / "left.json") + " --trace " + quoted(dir / "trace.jsonl") + " --save-db " +
        quoted(dir / "save.db") + " > " + quoted(dir / "out.txt") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::vector<nlohmann::json> loads;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
        if (auto e = nlohmann::json::parse(line); e["ev"] == "scene_load") loads.push_back(e);
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads[0]["frame"], 0);
    for (const auto& e : loads) {
        EXPECT_EQ(e["name"], "terrain_sample");
        EXPECT_EQ(e["index"], loads[0]["index"]);
    }
    // Run off the edge at 20 units per second and fall about nine units: a second or so.
    EXPECT_GT(loads[1]["frame"].get<int>(), 60);
    EXPECT_LT(loads[1]["frame"].get<int>(), 150);
}

} // namespace
