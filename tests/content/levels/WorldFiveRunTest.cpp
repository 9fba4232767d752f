// The fifth world played through in one headless run, each level by its shipped timeline, from a save in
// which the fourth world is done ("level35" is 1) to the end-of-game scene.
#include "LevelRun.hpp"

namespace {

using nlohmann::json;
using tw::test::LevelRun;
namespace fs = std::filesystem;

TEST(WorldFiveRun, PlaysLevels37To47InARowAndEndsOnTheEndOfGameScene) {
    // Each level's timeline counts frames from its own start. A first run of each level alone finds the
    // frame at which it asks for the next scene; in the long run that level's timeline is shifted to
    // start where the level before it was loaded.
    json chained = {{"events", json::array()}};
    long long offset = 0;
    std::vector<long long> starts;
    for (int n = 37; n <= 47; ++n) {
        const std::string scene = "hlevel" + std::to_string(n), key = "level" + std::to_string(n);
        SCOPED_TRACE(scene);
        LevelRun alone("world5_alone_" + scene, scene, scene + ".input.json", 7000, "--headless");
        ASSERT_EQ(alone.status, 0) << (alone.dir / "out.txt");
        const long long done = alone.saveFrame(key, 1);
        ASSERT_GT(done, 0) << "the timeline completes its level";
        std::ifstream in(fs::path(TW_CONTENT_DIR) / "replays" / (scene + ".input.json"));
        const json timeline = json::parse(in);
        for (auto e : timeline["events"]) {
            e["frame"] = e["frame"].get<long long>() + offset;
            chained["events"].push_back(e);
        }
        starts.push_back(offset);
        // The next scene is loaded at the end of the frame two seconds after completion and starts on the
        // frame after it.
        offset += done + 120 + 1;
    }
    const auto dir = fs::path(TW_BINARY_DIR) / "test-output" / "levels";
    fs::create_directories(dir);
    const auto input = dir / "world5_chain.input.json";
    std::ofstream(input) << chained.dump();

    LevelRun run("world5_chain", "hlevel37", input.string(), static_cast<int>(offset) + 30,
                 "--headless --set-save level35=1");
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    EXPECT_EQ(run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "die"; }), -1)
        << "no death on the way";
    long long last = -1;
    for (int n = 37; n <= 47; ++n) {
        const std::string key = "level" + std::to_string(n);
        const long long at = run.saveFrame(key, 1);
        EXPECT_GT(at, last) << key << " is written, after the level before it";
        last = at;
    }
    std::vector<std::string> loads;
    for (auto& e : run.of("scene_load"))
        loads.push_back(e["name"]);
    std::vector<std::string> expected;
    for (int n = 37; n <= 47; ++n)
        expected.push_back("hlevel" + std::to_string(n));
    expected.push_back("menusence");
    EXPECT_EQ(loads, expected) << "each level once, in order, then the end-of-game scene";
    EXPECT_EQ(run.of("scene_load").back()["frame"].get<long long>(), last + 120)
        << "two seconds after the last level is done";
}

} // namespace
