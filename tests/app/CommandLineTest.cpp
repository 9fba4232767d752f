// Runs the real executable: exit codes, the one-line errors, saved keys and the trace.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace {

// Starts the built game through the shell and judges it from outside, by its exit code, its text
// and the files it leaves. Tests hand run() an argument string and get a Result back, whose text
// they compare whole, search, or parse as JSON. Runs that are meant to play get their save file
// and trace inside a TempDir, so tests do not share progress. Where two runs name the same
// database, that is the point of the test: the second shows what the first one kept.
struct Result {
    int code;
    std::string out; // stdout and stderr together
};

// Both strings are pasted into a shell command, so quotes, $(...) and redirects inside args take
// effect. env goes directly before the executable's path and must therefore end with a space; it
// may be a whole "env ..." command.
Result run(const std::string& args, const std::string& env = {}) {
    std::string cmd = env + std::string(TW_TUMBLEWICK_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, {}};
    std::array<char, 4096> buf{};
    // The pipe is drained until fread returns 0 before it is closed; closing it sooner would cut
    // the output short and could end the game with SIGPIPE. Appending exactly n bytes matters
    // because the buffer has no terminating zero.
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    int status = pclose(p);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512. A
    // process ended by a signal has no exit code and becomes -1, which no test here accepts.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        path = std::filesystem::temp_directory_path() / ("tw-app-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Each expected message is the complete output with its newline, so one EXPECT_EQ covers the
// wording, the single line and the absence of other output.
TEST(CommandLine, BadArgumentsAndUnknownScenesExitWithTwoAndOneLine) {
    struct Case {
        std::string args, message;
    };
    TempDir tmp;
    // Goes to the cases whose message begins with "tumblewick: error:", so that a run that got as
    // far as opening a save would open one in the temporary folder.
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
             {"--fullscreen --windowed", "tumblewick: --fullscreen and --windowed cannot be combined\n"},
             {"--headless --fullscreen", "tumblewick: --fullscreen and --headless cannot be combined\n"},
             {"--frames=3 --seconds 1", "tumblewick: --frames and --seconds cannot be combined\n"},
             {"--scene --print-save", "tumblewick: --scene needs a value, got the option \"--print-save\"\n"},
             {"--headless=1", "tumblewick: --headless takes no value\n"},
             {"--size 800by600",
              "tumblewick: --size expects WIDTHxHEIGHT in pixels (64 to 16384), got \"800by600\"\n"},
             {"--ads real", "tumblewick: --ads expects \"placeholder\" or \"none\", got \"real\": no "
                            "advertising network is ever contacted\n"},
             {"--headless --content /nonexistent-tw-content" + db,
              "tumblewick: error: content folder \"/nonexistent-tw-content\" does not exist\n"},
             {"--headless --content " + tmp.path.string() + db,
              "tumblewick: error: content folder \"" + tmp.path.string() + "\" holds no scenes/build.json\n"},
             {"--headless --scene=nowhere" + db, "tumblewick: error: unknown scene \"nowhere\": not in "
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
    Result h = run("--help");
    EXPECT_EQ(h.code, 0);
    // The short form has to print the same text byte for byte; the same is asked of -v below.
    EXPECT_EQ(run("-h").out, h.out);
    // Every option has a line of its own that starts with it.
    for (const char* option :
         {"--scene NAME",   "--fullscreen",     "--windowed",    "--headless",        "--frames N",
          "--seconds S",    "--input FILE",     "--record FILE", "--trace FILE",      "--watch TAG",
          "--save-db FILE", "--set-save KEY=V", "--print-save",  "--screenshot FILE", "--at-frame N",
          "--content DIR",  "--ads MODE",       "--list-scenes", "-v, --version",     "-h, --help"})
        EXPECT_NE(h.out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    Result v = run("--version");
    EXPECT_EQ(v.code, 0);
    // rfind with position 0 can match at the very start only, which makes it a "starts with" test.
    EXPECT_EQ(v.out.rfind("tumblewick ", 0), 0u);
    EXPECT_EQ(run("-v").out, v.out);
    Result l = run("--list-scenes");
    EXPECT_EQ(l.code, 0);
    // The game's scenes, then the helpers under their own heading; every scene keeps its build index.
    EXPECT_EQ(l.out.rfind("0 menutesting\n", 0), 0u) << l.out;
    // Offsets in the text stand for the order of the lines. Scenes 1 and 4 are expected below the
    // heading and scene 6 above it, so the list is grouped first and not sorted by index. The
    // newline before a number keeps "1 demo" from matching inside "11 demo".
    const auto heading = l.out.find("# helper scenes");
    ASSERT_NE(heading, std::string::npos) << l.out;
    EXPECT_GT(l.out.find("\n1 demo\n"), heading);
    EXPECT_GT(l.out.find("\n4 terrain_demo\n"), heading);
    EXPECT_LT(l.out.find("\n6 ilevel1\n"), heading);
}

// The first run writes two keys and ends; the second sets nothing, so the values it prints can
// come from the database file alone. The negative value checks that the sign survives as well.
TEST(CommandLine, SetSaveIsKeptAcrossRunsAndPrintedAsJson) {
    TempDir tmp;
    const std::string db = (tmp.path / "save.db").string();
    Result first =
        run("--headless --scene demo --frames 2 --save-db " + db + " --set-save level3=1 --set-save star=-4");
    ASSERT_EQ(first.code, 0) << first.out;
    Result second = run("--headless --scene demo --frames 1 --save-db " + db + " --print-save 2>/dev/null");
    ASSERT_EQ(second.code, 0) << second.out;
    // Parsing starts at the first brace, which skips any text before the JSON. Without a brace,
    // substr gets npos and throws, and the test fails.
    auto j = nlohmann::json::parse(second.out.substr(second.out.find('{')));
    EXPECT_EQ(j["level3"], 1);
    EXPECT_EQ(j["star"], -4);
}

// The doubled backslash leaves \377 for the shell's printf, which turns it into the byte 0xFF.
// That byte never occurs in UTF-8, so the key is a, 0xFF, b with the value 7.
TEST(CommandLine, PrintSaveShowsAKeyThatIsNotUtf8WithReplacementCharacters) {
    TempDir tmp;
    Result r = run("--headless --scene demo --frames 1 --save-db " + (tmp.path / "s.db").string() +
                   " --set-save \"$(printf 'a\\377b=7')\" --print-save 2>/dev/null");
    ASSERT_EQ(r.code, 0) << r.out;
    auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. The literal is split because a hex
    // escape takes in every hex digit that follows, and b is one.
    EXPECT_EQ(j["a\xEF\xBF\xBD"
                "b"],
              7)
        << r.out;
}

// A good run first stores star=1. Each failing run then asks for star=9, a trace and a record, so
// a write made before the failure would show up as a changed value or a new file.
TEST(CommandLine, AFailedRunWritesNoKeyTraceOrRecord) {
    TempDir tmp;
    const auto db = tmp.path / "save.db", trace = tmp.path / "t.jsonl", record = tmp.path / "r.json";
    ASSERT_EQ(run("--headless --scene demo --frames 1 --save-db " + db.string() + " --set-save star=1").code,
              0);
    // A content folder whose first scene is broken.
    const auto content = tmp.path / "content";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes" / "build.json") << R"({"scenes": ["broken"]})";
    // The text stops inside the objects array, so the scene is listed in build.json and its file
    // exists, but it cannot be parsed.
    std::ofstream(content / "scenes" / "broken.scene.json") << R"({"version": 1, "objects": [)";
    const std::string writes = " --save-db " + db.string() + " --set-save star=9 --trace " + trace.string() +
                               " --record " + record.string();
    // Three different causes: a scene that is not listed, a scene file that does not parse, and an
    // input file that does not exist.
    for (const std::string& failing :
         {"--headless --scene nowhere" + writes, "--headless --content " + content.string() + writes,
          "--headless --scene demo --input " + (tmp.path / "none.json").string() + writes}) {
        Result r = run(failing);
        EXPECT_EQ(r.code, 2) << failing << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_FALSE(std::filesystem::exists(trace)) << failing;
        EXPECT_FALSE(std::filesystem::exists(record)) << failing;
    }
    // This run sets no key, so it prints what the database held after the three failures.
    Result kept =
        run("--headless --scene demo --frames 1 --save-db " + db.string() + " --print-save 2>/dev/null");
    ASSERT_EQ(kept.code, 0) << kept.out;
    EXPECT_EQ(nlohmann::json::parse(kept.out.substr(kept.out.find('{')))["star"], 1);
}

// The env prefix removes both display variables and puts the temporary folder first in PATH, so a
// lookup of xdg-open finds the script written here.
TEST(CommandLine, ARunThatGotNoWindowOpensNoWebAddress) {
    TempDir tmp;
    // A stand-in for the system's opener that leaves a mark when it is started.
    const auto opener = tmp.path / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\ntouch \"" << (tmp.path / "opened").string() << "\"\n";
    // Without the execute permission the PATH lookup would pass over the script and could reach
    // the system's own opener.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    std::ofstream(tmp.path / "click.json") << R"({"events": [{"frame": 5, "click": "#ppbutton"}]})";
    // Not --headless, but there is no display: the run falls back to headless.
    Result r = run("--frames 20 --input " + (tmp.path / "click.json").string() + " --save-db " +
                       (tmp.path / "s.db").string() + " --trace " + (tmp.path / "t.jsonl").string(),
                   "env -u DISPLAY -u WAYLAND_DISPLAY PATH=\"" + tmp.path.string() + ":$PATH\" ");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream trace(tmp.path / "t.jsonl");
    std::string all((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    // Without this check a missing mark could simply mean that the click at frame 5 never reached
    // the button.
    EXPECT_NE(all.find("\"url_open\""), std::string::npos) << "the address is recorded";
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "opened")) << "but no browser is started";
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
        // The order of the keys is checked on the raw line, because nlohmann::json sorts an
        // object's keys and the parsed value no longer shows it.
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_FALSE(events.empty());
    // The --set-save write comes ahead of the scene load, so the scene already starts with the new
    // value.
    EXPECT_EQ(events[0]["ev"], "save_write");
    EXPECT_EQ(events[1]["ev"], "scene_load");
    EXPECT_EQ(events[1]["name"], "demo");
    int poses = 0;
    // The comparison adds 0 or 1 for each event. The bound of 20 for 40 frames leaves room for
    // frames without a pose.
    for (auto& e : events)
        poses += e["ev"] == "pose";
    EXPECT_GT(poses, 20) << "one pose per fixed step for the object tagged p";
}

// A designer's view of what happened: objects with a content id shown and hidden (only when asked for),
// and removals that carry the id beside the name.
TEST(CommandLine, VisibilityEventsAreOptInAndRemovalsCarryTheContentId) {
    TempDir tmp;
    // Plays the same replay with extra options and returns the parsed trace. Whether extra is
    // empty picks the file names, "plain" or "shown", so the two runs share neither save nor
    // trace.
    auto events = [&](const std::string& extra) {
        // A fresh save each time: the first run's checkpoint would change the second.
        const std::string run_ = extra.empty() ? "plain" : "shown";
        const auto trace = tmp.path / (run_ + ".jsonl");
        Result r = run("--headless --scene ilevel1 --frames 150 --input " TW_CONTENT_DIR
                       "/replays/ilevel1.input.json --save-db " +
                       (tmp.path / (run_ + ".db")).string() + " --trace " + trace.string() + " " + extra);
        // EXPECT is used since ASSERT returns without a value, which a lambda that returns the
        // events cannot do.
        EXPECT_EQ(r.code, 0) << r.out;
        std::vector<nlohmann::json> out;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    };
    auto count = [](const std::vector<nlohmann::json>& es, const char* ev) {
        return std::count_if(es.begin(), es.end(), [&](const nlohmann::json& e) { return e["ev"] == ev; });
    };

    const auto plain = events("");
    EXPECT_EQ(count(plain, "visibility"), 0) << "off by default";
    // Makes sure there are removals at all before the loop below looks at them.
    ASSERT_GT(count(plain, "remove"), 0);
    for (const auto& e : plain)
        if (e["ev"] == "remove" && e["object"] == "SmallStar") {
            EXPECT_EQ(e["id"].get<std::string>().rfind("star", 0), 0u) << e.dump();
        }

    const auto shown = events("--trace-visibility");
    ASSERT_GT(count(shown, "visibility"), 0);
    // Collects over all events whether the flag's part "finish/o2" was shown at least once.
    bool flagFrame = false;
    for (const auto& e : shown)
        if (e["ev"] == "visibility") {
            EXPECT_FALSE(e["id"].get<std::string>().empty()) << e.dump();
            EXPECT_TRUE(e["shown"].is_boolean()) << e.dump();
            flagFrame |= e["id"] == "finish/o2" && e["shown"] == true;
        }
    EXPECT_TRUE(flagFrame) << "the finish flag's frames take turns, under their nested ids";
    // Equal removal counts show that the option adds events to the trace without changing how the
    // level plays out.
    EXPECT_EQ(count(shown, "remove"), count(plain, "remove")) << "the run itself is the same";

    // The option has no use without a trace file, so it is refused with code 2, like the other bad
    // arguments.
    const Result bad = run("--headless --scene ilevel1 --frames 1 --trace-visibility");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("--trace-visibility needs --trace FILE"), std::string::npos) << bad.out;
}

} // namespace
