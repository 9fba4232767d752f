/*
 * Runs the built executable headless on a stored input file and judges the ball's motion from the
 * trace it writes. The game runs in a child process, so the checks see only its exit status and
 * its files. Pose and sound events are picked out of the JSON-lines trace, and one pass over the
 * poses yields top speed, peak height, take-offs and direction. Last, the run's own recording is
 * compared with the input that drove it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shipped replay through the real executable: hold right from frame 10, jump at frame 70, let go at 130.
TEST(PlaygroundReplay, TheBallRollsJumpsOnceAndComesToRestOnTheFlat) {
    const fs::path dir = fs::path(TW_BINARY_DIR) / "test-output" / "playground-replay";
    // A trace or save left by an earlier run could otherwise feed the checks or change the
    // starting state.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    const fs::path replay = fs::path(TW_CONTENT_DIR) / "replays" / "playground.input.json";
    // Quotes keep a path with spaces a single shell argument.
    auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    const std::string cmd =
        quoted(TW_TUMBLEWICK_EXE) + " --headless --scene playground --frames 300 --input " + quoted(replay) +
        " --record " + quoted(dir / "record.json") + " --trace " + quoted(trace) + " --watch p --save-db " +
        quoted(dir / "save.db") + " > " + quoted(dir / "out.txt") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::vector<nlohmann::json> poses, sounds;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        if (e["ev"] == "pose")
            poses.push_back(e);
        else if (e["ev"] == "sound")
            sounds.push_back(e);
    }
    // Fatal on purpose: front() and back() below are undefined on an empty vector.
    ASSERT_GT(poses.size(), 200u);
    EXPECT_NEAR(poses.front()["x"].get<double>(), 0.0, 0.01);
    EXPECT_NEAR(poses.front()["y"].get<double>(), 0.5, 0.02);

    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "jump");
    EXPECT_EQ(sounds[0]["source"], "Ball");
    EXPECT_EQ(sounds[0]["frame"], 70);

    double fastest = 0.0, highest = 0.0, lastX = -1.0;
    int takeOffs = 0;
    bool airborne = false, backwards = false;
    for (auto& p : poses) {
        const double x = p["x"], y = p["y"], vx = p["vx"];
        // Only frames before the jump count, so this measures the roll alone.
        if (p["frame"].get<int>() < 70) fastest = std::max(fastest, vx);
        highest = std::max(highest, y);
        // Counts rising edges: heights 0.5, 0.8, 1.2, 0.6 give one take-off. The ball rests at
        // 0.5, so small bumps stay below the threshold.
        if (!airborne && y > 0.7) ++takeOffs;
        airborne = y > 0.7;
        // Once set, the flag stays set. lastX starts at -1, so a first pose near 0 cannot trip it.
        backwards = backwards || x < lastX - 1e-4;
        lastX = x;
    }
    EXPECT_GT(fastest, 8.0) << "a lively roll within the first second";
    EXPECT_EQ(takeOffs, 1);
    EXPECT_GT(highest - 0.5, 2.5) << "a jump of about three ball heights";
    EXPECT_FALSE(backwards);

    const auto& last = poses.back();
    EXPECT_NEAR(last["y"].get<double>(), 0.5, 0.02) << "back on the ground";
    EXPECT_GT(last["x"].get<double>(), 18.0);
    EXPECT_LT(last["x"].get<double>(), 28.0);
    EXPECT_LT(std::abs(last["vx"].get<double>()), 0.2) << "rolled to a stop after letting go";

    // Recording the run gives back the replay's events.
    auto events = [](const fs::path& file) {
        std::ifstream f(file);
        auto doc = nlohmann::json::parse(f);
        std::vector<std::tuple<int, std::string, double>> out;
        for (auto& e : doc["events"])
            out.emplace_back(e["frame"].get<int>(), e["control"].get<std::string>(),
                             e["value"].get<double>());
        return out;
    };
    EXPECT_EQ(events(dir / "record.json"), events(replay));
}

} // namespace
