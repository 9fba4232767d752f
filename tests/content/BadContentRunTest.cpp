// Bad content through the real executable: a run that starts on it exits 2 with one line naming the
// file, the JSON path and the rule; a scene that fails to load mid-game leaves the running one alone.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Builds small content folders, runs the game on them headless and compares its exit code and
// stderr. Fixture supplies the parts that are valid, and each test adds the scene list, the scenes
// and, where needed, a scripted input file. Scene text is put together from fragments, so that a
// fault sits at a known JSON path. The first two tests expect the run to be refused at the start;
// the last expects it to go on, and reads from the trace what happened.
struct Result {
    int code;
    std::string err;
};

// Single quotes keep spaces and other special characters in a path from the shell; the path itself
// must not contain a single quote.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Runs the game; stdout is dropped, stderr is returned.
Result run(const std::string& args, const fs::path& errFile) {
    const std::string cmd =
        quoted(TW_TUMBLEWICK_EXE) + " --headless " + args + " > /dev/null 2> " + quoted(errFile);
    // system() waits for the game to end, so the error file is complete when it is read. Its
    // result is a wait status and has to be decoded; -1 means there was no normal exit.
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

struct Fixture {
    fs::path dir;
    Fixture() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tw-badcontent-" + std::to_string(rd()));
        fs::create_directories(dir / "content/scenes");
        fs::create_directories(dir / "content/prefabs");
        fs::create_directories(dir / "content/terrain");
        // The terrain cases refer to this skin file by name. Taking the game's own copy leaves the
        // vertices as the one fault in those scenes.
        fs::copy_file(fs::path(TW_CONTENT_DIR) / "terrain/ground.skins.json",
                      dir / "content/terrain/ground.skins.json");
        write("content/settings.json", R"({"version": 1, "layers": ["Default", "Ground"]})");
    }
    ~Fixture() { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the file is on disk
    // before the game starts. It creates no folders, so the constructor has to make them first.
    void write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }
    fs::path content() const { return dir / "content"; }
};

// Puts the components into a single object, so a fault in the first one is reported under
// /objects/0/components/0.
std::string scene(const std::string& components) {
    return R"({"version": 1, "objects": [{"id": "a", "components": [)" + components + "]}]}";
}

// Left open on purpose: the caller adds the fields and the closing brace.
const std::string kBody = R"({"type": "Rigidbody2D", )";
// Ends right after "Vertices": and the caller adds the ring and the closing brace. The terrain is
// the third component, after the filter and the renderer, which is why its faults are reported
// under components/2.
const std::string kTerrain =
    R"({"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "KelTerrain", "_collection": "terrain/ground.skins.json", "_skinIndex": 0, "Smooth": false, "_colliderType": "Collider_2D", "Vertices": )";

TEST(BadContentRun, EachFaultExitsWithTwoAndOneLineNamingFilePathAndRule) {
    struct Case {
        const char* what;
        std::string sceneText;
        std::string line; // stderr, whole
    };
    const std::string S = "tumblewick: error: scenes/bad.scene.json: /objects/0/components/";
    // Component numbers meet two limits, and the message tells which one failed. A mass of 5e5
    // passes the general bound of 1e6 but breaks the mass limit of 100000, while 1.7e308 already
    // fails the general bound. 1e400 does not fit a double at all, so the JSON parser refuses it
    // and the path is just "/".
    const std::vector<Case> cases{
        {"negative linear drag", scene(kBody + R"("linearDrag": -1}, {"type": "BoxCollider2D"})"),
         S + "0/linearDrag: must be between 0 and 1000 (found -1)\n"},
        {"huge linear drag", scene(kBody + R"("linearDrag": 1e39})"),
         S + "0/linearDrag: a number must be finite and within +/-1e+06 (found 1e+39)\n"},
        {"negative angular drag", scene(kBody + R"("angularDrag": -0.5})"),
         S + "0/angularDrag: must be between 0 and 1000 (found -0.5)\n"},
        {"huge mass on a boxed body", scene(kBody + R"("mass": 1.7e308}, {"type": "BoxCollider2D"})"),
         S + "0/mass: a number must be finite and within +/-1e+06 (found 1.7e+308)\n"},
        {"mass too large for the game", scene(kBody + R"("mass": 5e5})"),
         S + "0/mass: must be greater than 0 and at most 100000 (found 500000)\n"},
        {"huge circle radius", scene(R"({"type": "CircleCollider2D", "radius": 1e39})"),
         S + "0/radius: a number must be finite and within +/-1e+06 (found 1e+39)\n"},
        {"negative circle radius", scene(R"({"type": "CircleCollider2D", "radius": -0.5})"),
         S + "0/radius: must be greater than 0 and at most 10000 (found -0.5)\n"},
        {"negative box size", scene(R"({"type": "BoxCollider2D", "size": [2, -1]})"),
         S + "0/size/1: must be greater than 0 and at most 10000 (found -1)\n"},
        {"terrain ring 1e8 wide", scene(kTerrain + R"([[0, 0], [1e8, 0], [1e8, 1e8]]})"),
         S + "2/Vertices/1/0: a number must be finite and within +/-1e+06 (found 1e+08)\n"},
        {"terrain point beyond a level's reach", scene(kTerrain + R"([[0, 0], [5e5, 0], [0, 1]]})"),
         S + "2/Vertices/1/0: must be between -100000 and 100000 (found 500000)\n"},
        {"terrain ring 1e10 wide", scene(kTerrain + R"([[0, 0], [1e10, 0], [0, 1]]})"),
         S + "2/Vertices/1/0: a number must be finite and within +/-1e+06 (found 1e+10)\n"},
        {"terrain ring too long for its outline images",
         scene(kTerrain + R"([[-90000, -90000], [90000, -90000], [90000, 90000], [-90000, 90000]]})"),
         ""}, // the message carries the estimate; checked by its start below
        {"number overflow", R"({"version": 1, "objects": [{"transform": {"position": [1e400, 0]}}]})",
         "tumblewick: error: scenes/bad.scene.json: /: malformed JSON: number overflow parsing '1e400'\n"},
        {"huge position", R"({"version": 1, "objects": [{"transform": {"position": [1e39, 0]}}]})",
         "tumblewick: error: scenes/bad.scene.json: /objects/0/transform/position/0: must be between "
         "-100000 and 100000 (found 1e+39)\n"},
        {"number overflow in a prefab", R"({"version": 1, "objects": [{"prefab": "prefabs/p.prefab.json"}]})",
         "tumblewick: error: prefabs/p.prefab.json: /: malformed JSON: number overflow parsing '1e400'\n"},
    };
    // Each case gets a fresh folder, so no file or save is carried over, and SCOPED_TRACE adds the
    // case's name to any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        fx.write("content/scenes/build.json", R"({"version": 1, "scenes": ["bad"]})");
        fx.write("content/scenes/bad.scene.json", c.sceneText);
        // The broken prefab is written for all cases, but only the last scene refers to it. The
        // others still report their own fault, so a prefab that no scene uses does not get in the
        // way.
        fx.write("content/prefabs/p.prefab.json",
                 R"({"version": 1, "objects": [{"transform": {"scale": 1e400}}]})");
        const Result r = run("--frames 2 --content " + quoted(fx.content()) + " --save-db " +
                                 quoted(fx.dir / "s.db") + " --trace " + quoted(fx.dir / "trace.jsonl"),
                             fx.dir / "err.txt");
        EXPECT_EQ(r.code, 2);
        // An empty line marks the ring case. Its corners lie within the 100000 limit, but the
        // square's sides are 180000 long and its outline 720000, too much for the skin. Only the
        // start is compared, because an estimated number follows.
        if (c.line.empty())
            EXPECT_TRUE(r.err.starts_with(S +
                                          "2/Vertices: the ring is too long for its skin: an outline would "
                                          "need about "))
                << r.err;
        else
            EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(BadContentRun, ScriptedInputFaultsNameTheFileAndPath) {
    struct Case {
        const char* what;
        std::string timeline;
        std::string rest; // what follows the file name
    };
    // The first text fails in the JSON parser, so no path is given. The second parses but names a
    // control that does not exist, so the message points to it as /events/0/control.
    const std::vector<Case> cases{
        {"number overflow", R"({"events": [{"frame": 1, "control": "<Keyboard>/a", "value": 1e400}]})",
         ": invalid JSON: number overflow parsing '1e400'\n"},
        {"unknown joystick control",
         R"({"events": [{"frame": 1, "control": "<Joystick>/wheel", "value": 1}]})",
         ": /events/0/control: unknown joystick control in \"<Joystick>/wheel\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        fx.write("content/scenes/build.json", R"({"version": 1, "scenes": ["good"]})");
        // An empty but valid scene leaves the scripted input as the only thing to complain about.
        fx.write("content/scenes/good.scene.json", R"({"version": 1, "objects": []})");
        fx.write("replay.json", c.timeline);
        const fs::path replay = fx.dir / "replay.json";
        const Result r = run("--frames 2 --content " + quoted(fx.content()) + " --save-db " +
                                 quoted(fx.dir / "s.db") + " --input " + quoted(replay),
                             fx.dir / "err.txt");
        EXPECT_EQ(r.code, 2);
        // The message shows the input file by the path given on the command line, unlike content
        // files, which are named relative to the content folder.
        EXPECT_EQ(r.err, "tumblewick: error: " + replay.string() + c.rest);
    }
}

// "bad" is scene 0 and "good" scene 1. The run starts in the good one, and the scripted Escape at
// frame 5 then asks for the broken one. The Player tag on the ball is what --watch follows to get
// pose events.
TEST(BadContentRun, ASceneThatFailsMidGameLeavesTheRunningSceneAlone) {
    Fixture fx;
    // Escape makes the scene controller load scene 0, which is broken.
    fx.write("content/scenes/build.json", R"({"version": 1, "scenes": ["bad", "good"]})");
    fx.write("content/scenes/bad.scene.json", scene(kBody + R"("linearDrag": -1})"));
    fx.write(
        "content/scenes/good.scene.json",
        R"({"version": 1, "objects": [{"id": "c", "name": "Controller", "components": [{"type": "SceneController"}]},
                 {"id": "b", "name": "Ball", "tag": "Player", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}]}]})");
    fx.write("replay.json", R"({"events": [{"frame": 5, "control": "<Keyboard>/escape", "value": 1},
                                         {"frame": 6, "control": "<Keyboard>/escape", "value": 0}]})");
    const Result r = run("--scene good --frames 30 --content " + quoted(fx.content()) + " --save-db " +
                             quoted(fx.dir / "s.db") + " --input " + quoted(fx.dir / "replay.json") +
                             " --watch Player --trace " + quoted(fx.dir / "trace.jsonl"),
                         fx.dir / "err.txt");
    // The same fault that ends a run with code 2 at the start must not end one that is already
    // playing.
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream trace(fx.dir / "trace.jsonl");
    // Starting at -1 makes the last check fail if no pose was traced at all.
    int loads = 0, errors = 0, lastPoseFrame = -1;
    for (std::string line; std::getline(trace, line);) {
        const auto ev = nlohmann::json::parse(line);
        // A load that fails leaves no scene_load event, so the one counted is the start of "good".
        if (ev["ev"] == "scene_load") {
            ++loads;
            EXPECT_EQ(ev["name"], "good");
        }
        if (ev["ev"] == "log" && ev["level"] == "error") {
            ++errors;
            EXPECT_EQ(ev["text"],
                      "scenes/bad.scene.json: /objects/0/components/0/linearDrag: must be between 0 "
                      "and 1000 (found -1)");
        }
        if (ev["ev"] == "pose") lastPoseFrame = ev["frame"].get<int>();
    }
    EXPECT_EQ(loads, 1);
    // At least one, so the test does not depend on how often the failure is logged.
    EXPECT_GE(errors, 1);
    // The key goes down at frame 5 of 30, so a pose at frame 25 or later means the old scene ran
    // on for some 20 frames.
    EXPECT_GE(lastPoseFrame, 25); // the ball of the running scene kept falling after the failed load
}

} // namespace
