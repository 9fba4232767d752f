// tumblewick-solve on the small fixture level: a timeline found from scratch that replays to the finish,
// and the failures that end with exit code 2 and leave an existing replay alone.
#include "tools/levels/LevelChecks.hpp"
#include "tools/levels/ReplayRun.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
};

Result solve(const std::string& args) {
    const std::string cmd = std::string(TW_SOLVE_EXE) + " --content " TW_FIXTURE_DIR " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Result r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The fixture level played with `timeline`, as the game replays it.
tw::ReplayRun replay(const fs::path& timeline) {
    tw::ReplayRun::Options o;
    o.scene = "fixlevel";
    o.input = timeline;
    o.frames = 400;
    o.contentDir = TW_FIXTURE_DIR;
    return tw::ReplayRun::play(o);
}

struct SolverRun : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tw-solve-" + std::to_string(::getpid()));
    SolverRun() { fs::create_directories(dir); }
    ~SolverRun() override { fs::remove_all(dir); }
};

TEST_F(SolverRun, FindsATimelineThatReplaysToTheFinish) {
    const fs::path out = dir / "fixlevel.input.json";
    const Result r = solve("fixlevel --stars all --jobs 2 --out " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* part : {"par time", "jumps", "deaths avoided", "stars collected 1 of 1"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << " in:\n" << r.out;

    const tw::ReplayRun run = replay(out);
    ASSERT_EQ(run.error, "");
    EXPECT_GE(run.frameOfKey("level1"), 0) << "the level key is written";
    EXPECT_TRUE(run.requested("ilevel2")) << "and the next scene of the table asked for";
    EXPECT_FALSE(run.died || run.pushed);
}

// A hand-made timeline with a jump and a tap of the left arrow that the run does without: both are left
// out, and what is kept still replays to the finish, hardly later.
TEST_F(SolverRun, RefiningLeavesOutTheInputsTheRunDoesWithout) {
    const fs::path in = dir / "hand.input.json", out = dir / "refined.input.json";
    std::ofstream(in) << R"({"events": [
        {"frame": 0, "control": "<Keyboard>/rightArrow", "value": 1},
        {"frame": 20, "control": "<Keyboard>/space", "value": 1}, {"frame": 26, "control": "<Keyboard>/space", "value": 0},
        {"frame": 40, "control": "<Keyboard>/rightArrow", "value": 0}, {"frame": 40, "control": "<Keyboard>/leftArrow", "value": 1},
        {"frame": 44, "control": "<Keyboard>/leftArrow", "value": 0}, {"frame": 44, "control": "<Keyboard>/rightArrow", "value": 1}]})";
    auto finishOf = [&](const fs::path& timeline) {
        const tw::ReplayRun run = replay(timeline);
        EXPECT_FALSE(run.died || run.pushed);
        return run.frameOfKey("level1");
    };
    const long long before = finishOf(in);
    ASSERT_GE(before, 0);
    const Result r = solve("fixlevel --refine " + in.string() + " --out " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string text = read(out);
    EXPECT_EQ(text.find("space"), std::string::npos) << text;
    EXPECT_EQ(text.find("leftArrow"), std::string::npos) << text;
    const long long after = finishOf(out);
    EXPECT_GE(after, 0);
    EXPECT_LE(after, before + 30);
}

// A search guided by a hand-made route (waypoints along its ball's path) with a cost on each input: it
// finds its own timeline, which replays to the finish and lets go of every key once there, so the
// timeline's last event is no earlier than the finish.
TEST_F(SolverRun, AGuidedSearchFollowsTheRouteAndEndsWithEveryKeyLetGo) {
    const fs::path guide = dir / "route.input.json", out = dir / "guided.input.json";
    std::ofstream(guide) << R"({"events": [{"frame": 0, "control": "<Keyboard>/rightArrow", "value": 1},
        {"frame": 20, "control": "<Keyboard>/space", "value": 1}, {"frame": 26, "control": "<Keyboard>/space", "value": 0}]})";
    const Result r = solve("fixlevel --jobs 2 --guide " + guide.string() +
                           " --guide-spacing 4 --input-cost 30 --out " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("waypoints along route.input.json"), std::string::npos) << r.out;

    const tw::ReplayRun run = replay(out);
    ASSERT_EQ(run.error, "");
    const long long done = run.frameOfKey("level1");
    ASSERT_GE(done, 0);
    const nlohmann::json timeline = nlohmann::json::parse(read(out));
    std::map<std::string, bool> held;
    int last = 0;
    for (const auto& e : timeline["events"]) {
        held[e["control"]] = e["value"].get<double>() > 0.5;
        last = std::max(last, e["frame"].get<int>());
    }
    for (const auto& [control, down] : held)
        EXPECT_FALSE(down) << control << " is let go";
    EXPECT_GE(last, done);
}

TEST_F(SolverRun, FailuresEndWithExitTwoAndOneLineAndKeepTheOldReplay) {
    const fs::path out = dir / "kept.input.json";
    const std::string old = "{\"events\": []}\n";
    struct Case {
        const char* args;
        const char* says;
    };
    for (auto [args, says] :
         {Case{"nosuchlevel", "unknown scene \"nosuchlevel\""},
          Case{"nofinish", "\"nofinish\" has no finish"},
          Case{"fixlevel --budget 0.001", "fixlevel not solved within 0.001 s: got to x"},
          Case{"fixlevel --stars x", "--stars expects"}, Case{"fixlevel --via 3", "--via expects X,Y"},
          Case{"fixlevel --via 3,1,0", "the radius must be > 0"},
          Case{"fixlevel --via 3,1,1,later", "--via expects an integer"},
          Case{"fixlevel --via 3,1,1,open", "no plate or switch within 1"},
          Case{"fixlevel --refine /nonexistent.input.json", "nonexistent.input.json"},
          Case{"fixlevel --guide /nonexistent.input.json", "nonexistent.input.json"},
          Case{"fixlevel --guide /dev/null --via 3,1", "give it or --via"}}) {
        SCOPED_TRACE(args);
        std::ofstream(out) << old;
        const Result r = solve(std::string(args) + " --out " + out.string());
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
        EXPECT_EQ(read(out), old) << "the replay there is left as it was";
    }
}

} // namespace
