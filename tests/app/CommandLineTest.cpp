// Runs the real executable: exit codes, the one-line errors, saved keys and the trace.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace {

struct Result {
    int code;
    std::string out; // stdout and stderr together
};

Result run(const std::string& args) {
    std::string cmd = std::string(TW_TUMBLEWICK_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, {}};
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("tw-app-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(CommandLine, BadArgumentsAndUnknownScenesExitWithTwoAndOneLine) {
    struct Case {
        std::string args, message;
    };
    TempDir tmp;
    const std::string db = " --save-db " + (tmp.path / "s.db").string();
    for (const Case& c : std::vector<Case>{
             {"--bogus", "tumblewick: unknown argument \"--bogus\" (see --help)\n"},
             {"--frames", "tumblewick: --frames needs a value\n"},
             {"--frames -3", "tumblewick: --frames expects an integer >= 0, got \"-3\"\n"},
             {"--set-save star", "tumblewick: --set-save expects KEY=VALUE, got \"star\"\n"},
             {"--set-save star=9999999999",
              "tumblewick: --set-save value out of the 32-bit range: \"star=9999999999\"\n"},
             {"--headless --scene nowhere" + db, "tumblewick: error: unknown scene \"nowhere\": not in "
                                                 "content/scenes/build.json (see --list-scenes)\n"},
             {"--headless --scene ../scenes/demo" + db,
              "tumblewick: error: unknown scene \"../scenes/demo\": not in content/scenes/build.json (see "
              "--list-scenes)\n"},
         }) {
        Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.out, c.message) << c.args;
    }
}

TEST(CommandLine, HelpVersionAndSceneList) {
    EXPECT_EQ(run("--help").code, 0);
    Result v = run("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out.rfind("tumblewick ", 0), 0u);
    Result l = run("--list-scenes");
    EXPECT_EQ(l.code, 0);
    // The game's scenes, then the helpers under their own heading; every scene keeps its build index.
    EXPECT_EQ(l.out.rfind("0 menutesting\n", 0), 0u) << l.out;
    const auto heading = l.out.find("# helper scenes");
    ASSERT_NE(heading, std::string::npos) << l.out;
    EXPECT_GT(l.out.find("\n1 demo\n"), heading);
    EXPECT_GT(l.out.find("\n4 terrain_demo\n"), heading);
    EXPECT_LT(l.out.find("\n6 ilevel1\n"), heading);
}

TEST(CommandLine, SetSaveIsKeptAcrossRunsAndPrintedAsJson) {
    TempDir tmp;
    const std::string db = (tmp.path / "save.db").string();
    Result first =
        run("--headless --scene demo --frames 2 --save-db " + db + " --set-save level3=1 --set-save star=-4");
    ASSERT_EQ(first.code, 0) << first.out;
    Result second = run("--headless --scene demo --frames 1 --save-db " + db + " --print-save 2>/dev/null");
    ASSERT_EQ(second.code, 0) << second.out;
    auto j = nlohmann::json::parse(second.out.substr(second.out.find('{')));
    EXPECT_EQ(j["level3"], 1);
    EXPECT_EQ(j["star"], -4);
}

TEST(CommandLine, TraceLinesStartWithFrameTimeAndEvent) {
    TempDir tmp;
    const auto trace = tmp.path / "t.jsonl";
    Result r = run("--headless --scene demo --frames 40 --save-db " + (tmp.path / "s.db").string() +
                   " --trace " + trace.string() + " --watch p --set-save star=2");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(trace);
    std::string line;
    std::vector<nlohmann::json> events;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["ev"], "save_write");
    EXPECT_EQ(events[1]["ev"], "scene_load");
    EXPECT_EQ(events[1]["name"], "demo");
    int poses = 0;
    for (auto& e : events)
        poses += e["ev"] == "pose";
    EXPECT_GT(poses, 20) << "one pose per fixed step for the object tagged p";
}

} // namespace
