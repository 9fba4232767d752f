// tumblewick-solve on the small fixture level: a timeline found from scratch that replays to the finish,
// and the failures that end with exit code 2 and leave an existing replay alone.
#include "tools/levels/LevelChecks.hpp"
#include "tools/levels/ReplayRun.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

    tw::ReplayRun::Options o;
    o.scene = "fixlevel";
    o.input = out;
    o.frames = 400;
    o.contentDir = TW_FIXTURE_DIR;
    const tw::ReplayRun run = tw::ReplayRun::play(o);
    ASSERT_EQ(run.error, "");
    EXPECT_GE(run.frameOfKey("level1"), 0) << "the level key is written";
    EXPECT_TRUE(run.requested("ilevel2")) << "and the next scene of the table asked for";
    EXPECT_FALSE(run.died || run.pushed);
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
          Case{"fixlevel --via 3,1,1,open", "no plate or switch within 1"}}) {
        SCOPED_TRACE(args);
        std::ofstream(out) << old;
        const Result r = solve(std::string(args) + " --out " + out.string());
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
        EXPECT_EQ(read(out), old) << "the replay there is left as it was";
    }
}

} // namespace
