// The levels that bring in the level objects (enemies; launch pads, switches and doors; moving platforms
// and the colour cube), played through the executable with their input timelines.
#include "../../content/levels/LevelRun.hpp"

#include <algorithm>

namespace {

using nlohmann::json;
using tw::test::LevelRun;

bool inSceneList(const std::string& scene) {
    std::ifstream in(std::filesystem::path(TW_CONTENT_DIR) / "scenes" / "build.json");
    const auto names = json::parse(in)["scenes"];
    return std::find(names.begin(), names.end(), scene) != names.end();
}

struct Completion {
    const char* scene;
    const char* level;
    const char* next;
};

class ObjectLevel : public ::testing::TestWithParam<Completion> {};

TEST_P(ObjectLevel, TheShippedTimelineCompletesIt) {
    const Completion& c = GetParam();
    const char *scene = c.scene, *level = c.level, *next = c.next;
    const int frames = tw::test::framesFor(std::filesystem::path(TW_CONTENT_DIR) / "replays" /
                                           (std::string(scene) + ".input.json"));
    LevelRun run(scene, scene, std::string(scene) + ".input.json", frames, "--headless");
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");

    const long long done = run.saveFrame(level, 1);
    ASSERT_GE(done, 0) << "the level was not completed";
    EXPECT_EQ(run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "die"; }), -1);
    EXPECT_EQ(run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "push"; }), -1)
        << "the timeline gets past every enemy without a push";
    if (inSceneList(next)) {
        EXPECT_EQ(run.firstFrame([&](const json& e) { return e["ev"] == "scene_load" && e["name"] == next; }),
                  done + 120);
    } else {
        // The next level is not made yet: its load is asked for and refused.
        EXPECT_EQ(run.firstFrame([&](const json& e) {
            return e["ev"] == "log" && e["level"] == "error" &&
                   e["text"].get<std::string>().find("\"" + std::string(next) + "\"") != std::string::npos;
        }),
                  done + 120);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ObjectLevel,
    ::testing::Values(
        Completion{"ilevel3", "level3", "ilevel4"}, Completion{"ilevel4", "level4", "ilevel5"},
        Completion{"ilevel5", "level5", "ilevel6"}, Completion{"ilevel6", "level6", "ilevel7"},
        Completion{"ilevel7", "level7", "ilevel8"}, Completion{"ilevel8", "level8", "ilevel9"},
        Completion{"ilevel9", "level9", "ilevel10"}, Completion{"ilevel10", "level10", "ilevel11"},
        Completion{"ilevel11", "level11", "ilevel12"}, Completion{"ilevel12", "level12", "ilevel13"},
        Completion{"ilevel13", "level13", "ilevel14"}, Completion{"ilevel14", "level14", "menutesting"}),
    [](const auto& test) { return std::string(test.param.scene); });

// A second run through the first enemy of each level: it pushes the grounded ball (a heart), then
// the ball lands on it (a star).
class EnemyMeeting : public ::testing::TestWithParam<const char*> {};

TEST_P(EnemyMeeting, APushCostsAHeartAndAStompEarnsAStar) {
    const std::string scene = GetParam();
    LevelRun run(scene + "_push", scene, scene + "_push.input.json", 360, "--headless");
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");

    const long long push =
        run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "push"; });
    ASSERT_GE(push, 0) << "no push";
    const long long heart = run.saveFrame("life1", 2);
    EXPECT_GE(heart - push, 18) << "the heart counts 0.3 s after the push, when the ball is free again";
    EXPECT_LE(heart - push, 19);
    EXPECT_EQ(run.saveFrame("life1", 1), -1) << "one push only";

    const long long stomp = run.firstFrame([&](const json& e) {
        return e["ev"] == "sound" && e["clip"] == "defeat" && e["frame"].get<long long>() > push;
    });
    ASSERT_GT(stomp, push) << "no stomp after the push";
    // The reward: "star" one up 0.3 s after the stomp, over what the pickups had made it.
    int before = 0;
    int after = -1;
    for (const auto& e : run.of("save_write")) {
        if (e["key"] != "star") continue;
        const long long f = e["frame"];
        if (f < stomp + 18)
            before = e["value"];
        else if (f <= stomp + 19 && after < 0)
            after = e["value"];
    }
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(run.firstFrame([](const json& e) { return e["ev"] == "sound" && e["clip"] == "die"; }), -1);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyMeeting, ::testing::Values("ilevel3", "ilevel4", "ilevel5"),
                         [](const auto& test) { return std::string(test.param); });

} // namespace
