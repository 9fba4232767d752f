// The shipped levels played through the executable with their input timelines.
#include "LevelRun.hpp"

#include <algorithm>

namespace {

using nlohmann::json;
using tw::test::LevelRun;

bool inSceneList(const std::string& scene) {
    std::ifstream in(std::filesystem::path(TW_CONTENT_DIR) / "scenes" / "build.json");
    const auto names = json::parse(in)["scenes"];
    return std::find(names.begin(), names.end(), scene) != names.end();
}

TEST(LevelReplay, EachShippedTimelineCompletesItsLevel) {
    struct Case {
        const char* scene;
        const char* level;
        const char* next;
        int frames;
    };
    for (auto [scene, level, next, frames] :
         std::vector<Case>{{"ilevel1", "level1", "ilevel2", 640}, {"ilevel2", "level2", "ilevel3", 800}}) {
        SCOPED_TRACE(scene);
        LevelRun run(scene, scene, std::string(scene) + ".input.json", frames, "--headless");
        ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");

        const long long done = run.saveFrame(level, 1);
        ASSERT_GE(done, 0) << "the level was not completed";
        EXPECT_EQ(run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "die"; }), -1)
            << "the timeline gets through without a death";

        // Every star taken shows in "star": one per small star, three per large one, and both kinds are
        // there.
        int stars = 0;
        for (auto& e : run.of("save_write"))
            if (e["key"] == "star" && e["frame"].get<long long>() < done)
                stars = std::max(stars, e["value"].get<int>());
        const int small = run.removed("SmallStar"), big = run.removed("BigStar");
        EXPECT_GE(small, 10);
        EXPECT_GE(big, 1);
        EXPECT_EQ(stars, small + 3 * big);
        EXPECT_GE(stars, 16) << "enough for a full star bar";
        EXPECT_GE(run.saveFrame("checkpointvalue", 2), 0) << "both checkpoints passed";

        // Two seconds after completion: an interstitial, then the next scene of the table.
        const long long ad =
            run.firstFrame([](const json& e) { return e["ev"] == "ad" && e["op"] == "interstitial"; });
        EXPECT_EQ(ad, done + 120);
        const auto nextName = next; // lambdas capture a copy: clang 14 cannot capture a structured binding
        if (inSceneList(next)) {
            EXPECT_EQ(run.firstFrame(
                          [&](const json& e) { return e["ev"] == "scene_load" && e["name"] == nextName; }),
                      done + 120);
        } else {
            // Not made yet: the load is asked for and refused with the unknown-scene error.
            EXPECT_GE(run.firstFrame([&](const json& e) {
                return e["ev"] == "log" && e["level"] == "error" &&
                       e["text"].get<std::string>().find("\"" + std::string(nextName) + "\"") !=
                           std::string::npos;
            }),
                      done + 120);
        }
    }
}

TEST(LevelReplay, AFallIntoThePitAfterTheFirstCheckpointResumesThereWithItsStars) {
    LevelRun run("pitfall", "ilevel1", "ilevel1_pitfall.input.json", 480, "--headless");
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    const long long reached = run.saveFrame("checkpointvalue", 1);
    ASSERT_GE(reached, 0);
    int counted = -1;
    for (auto& e : run.of("save_write"))
        if (e["key"] == "counterc1") counted = e["value"];
    ASSERT_GT(counted, 0);

    const long long died =
        run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "die"; });
    ASSERT_GT(died, reached);
    auto loads = run.of("scene_load");
    ASSERT_EQ(loads.size(), 2u);
    const long long reload = loads[1]["frame"];
    EXPECT_EQ(loads[1]["name"], "ilevel1");
    EXPECT_EQ(reload, died + 108) << "1.8 s after the death";
    EXPECT_EQ(run.saveFrame("totallives", 4), died + 48);

    // 0.1 s into the reloaded level: the stars of the checkpoint, and the ball at "T1".
    long long restored = -1;
    for (auto& e : run.of("save_write"))
        if (e["key"] == "star" && e["frame"].get<long long>() > reload) {
            restored = e["frame"];
            EXPECT_EQ(e["value"], counted);
            break;
        }
    ASSERT_GT(restored, reload);
    json pose;
    for (auto& e : run.of("pose"))
        if (e["tag"] == "p" && e["frame"].get<long long>() > restored + 30) pose = e;
    ASSERT_FALSE(pose.is_null());
    EXPECT_NEAR(pose["x"].get<double>(), 22.8, 0.05)
        << "checkpoint 1 at x 21, its respawn point 1.8 to the right";
    EXPECT_NEAR(pose["y"].get<double>(), 1.3, 0.05) << "resting on the hill top";
}

} // namespace
