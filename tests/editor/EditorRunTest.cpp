// The editor driven as a designer drives it: scripted mouse and keys, a save, play and return, and
// a picture of the editor with a terrain selected.
#include "app/Application.hpp"
#include "editor/EditorMode.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace tw;
namespace fs = std::filesystem;

namespace {

// Empties the folder first, so a file found in it afterwards was written by this run of the test.
// Each test needs a name of its own, or one would delete the other's output.
fs::path outDir(const std::string& name) {
    const fs::path dir = fs::path(TW_BINARY_DIR) / "test-output" / "editor" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty list, not an error, so callers compare the number of
// lines before they index into it.
std::vector<std::string> lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Steps the runtime by a fixed 1/60 s with no regard to the clock, so 60 frames are one second of
// game time however fast the machine is.
void runFrames(Application& app, int n) {
    for (int i = 0; i < n; ++i)
        app.runtime().runFrame(1.0 / 60.0);
}

// Every object of the scene by id: where it stands and whether it is active.
std::map<std::string, std::pair<glm::vec3, bool>> snapshot(Runtime& rt) {
    std::map<std::string, std::pair<glm::vec3, bool>> out;
    // Objects without an id are left out, as they would all share one key. Positions are later
    // compared exactly, with no tolerance.
    for (const auto& o : rt.scene().objects())
        if (!o->id().empty()) out[o->id()] = {o->transform().position(), o->activeSelf()};
    return out;
}

TEST(EditorRun, AScriptedSessionSavesExactlyItsEdits) {
    const fs::path dir = outDir("session");
    const fs::path original = fs::path(TW_CONTENT_DIR) / "scenes" / "ilevel1.scene.json";
    // The saves go to a copy in the output folder, so the shipped scene stays as it is and can
    // serve as the reference.
    const fs::path saved = dir / "ilevel1.scene.json";
    {
        // Moves star1, drags a point of the first ground, places a star from the palette, moves star5
        // and undoes that move, saves.
        Application app(
            CommandLine::parse({"--edit", "ilevel1", "--edit-save", saved.string(), "--headless", "--input",
                                std::string(TW_EDITOR_FIXTURES) + "/edit.input.json"}));
        app.start();
        runFrames(app, 60);
    }
    const auto before = lines(original), after = lines(saved);
    // The one extra line is the star placed from the palette. The check also guards the indexing
    // of both lists below.
    ASSERT_EQ(after.size(), before.size() + 1);
    // Up to the last object the lines pair up; the new object comes after it.
    std::vector<std::string> changed;
    for (std::size_t k = 0; k + 2 < before.size(); ++k)
        if (before[k] != after[k]) changed.push_back(after[k]);
    // The ground, star1 and the comma after the formerly last object. A fourth change would mean
    // that the undone move of star5 had left a trace in the file.
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_NE(changed[0].find("[16, 0], [-9, 1], [-10, 7]"), std::string::npos) << changed[0];
    EXPECT_EQ(
        changed[1],
        R"(    {"prefab": "prefabs/star_small.prefab.json", "transform": {"position": [5, 2]}, "id": "star1"},)");
    // JSON wants a comma between array elements, so adding an object after the last one has to
    // touch that line too.
    EXPECT_EQ(changed[2], before[before.size() - 3] + ",") << "the last object gains only its comma";
    EXPECT_EQ(
        after[after.size() - 3],
        R"(    {"prefab": "prefabs/star_small.prefab.json", "transform": {"position": [12, 3]}, "id": "star19"})");

    // The saved file builds the scene the editor showed, and opening and saving it again changes nothing.
    {
        Application app(CommandLine::parse(
            {"--edit", "ilevel1", "--edit-save", (dir / "again.json").string(), "--headless"}));
        // Casting to a reference throws if the provider is of another type, which fails the test
        // here and not at some later use.
        auto& content = dynamic_cast<ContentLibrary&>(*app.runtime().sceneProvider());
        auto scene = content.buildFromFile(saved, "ilevel1", 6);
        ASSERT_NE(scene->findById("star19"), nullptr);
        EXPECT_EQ(scene->findById("star1")->transform().position2D(), glm::vec2(5, 2));
        EXPECT_EQ(scene->findById("star5")->transform().position2D(), glm::vec2(11.2f, 0.9f));
        EditorSession reopened(SceneDocument::load(saved));
        // Saved without an edit in between, so any difference from the first save would come from
        // loading and writing alone.
        reopened.save(dir / "again.json");
    }
    EXPECT_EQ(lines(dir / "again.json"), after);
}

TEST(EditorRun, PlayAndReturnLeaveTheSceneAsItWasBeforePlay) {
    Application app(CommandLine::parse({"--edit", "ilevel1", "--headless"}));
    app.start();
    Runtime& rt = app.runtime();
    auto& editor = *rt.system<EditorMode>();
    auto& input = *rt.service<InputSystem>();
    runFrames(app, 3);
    // Taken once, before the first round, and compared after both, so anything that the first play
    // leaves behind shows up as well.
    const auto before = snapshot(rt);
    const std::string text = editor.session().document().text();
    // Holds the key for one frame and leaves it up for one, so that the next tap of the same key
    // is a new press.
    auto tap = [&](const char* key) {
        input.setControl(key, 1.0f);
        runFrames(app, 1);
        input.setControl(key, 0.0f);
        runFrames(app, 1);
    };
    // The order matters: the second round starts from where the ball stopped in the first, so the
    // plain F5 round has to come before it.
    for (bool fromBall : {false, true}) {
        // Shift goes down before the tap and comes up after it, so it is held in the frame that
        // sees F5.
        if (fromBall) input.setControl("<Keyboard>/leftShift", 1.0f);
        tap("<Keyboard>/f5");
        input.setControl("<Keyboard>/leftShift", 0.0f);
        ASSERT_EQ(editor.mode(), EditorMode::Mode::Play);
        // Read after play has begun, because the two rounds start at different places and the
        // distance rolled is measured from here.
        const glm::vec2 start = rt.findWithTag("p")->transform().position2D();
        if (fromBall) {
            EXPECT_GT(start.x, 3.0f) << "Shift+F5 starts where the ball stopped";
        }
        input.setControl("<Keyboard>/rightArrow", 1.0f);
        // One and a half seconds with the arrow held, in which the ball must get more than two
        // units along.
        runFrames(app, 90);
        input.setControl("<Keyboard>/rightArrow", 0.0f);
        EXPECT_GT(rt.findWithTag("p")->transform().position2D().x, start.x + 2.0f)
            << "the ball rolls in play";
        tap("<Keyboard>/f5");
        ASSERT_EQ(editor.mode(), EditorMode::Mode::Edit);
        EXPECT_EQ(snapshot(rt), before);
        EXPECT_EQ(editor.session().document().text(), text);
        // Editing goes on with time stopped: frames still run, but the time scale is back at 0.
        EXPECT_EQ(rt.timeScale(), 0.0f);
    }
}

TEST(EditorRun, KSwitchesTheSelectedTerrainsSkinAsOneUndoableStep) {
    Application app(CommandLine::parse({"--edit", "ilevel1", "--headless"}));
    app.start();
    Runtime& rt = app.runtime();
    auto& editor = *rt.system<EditorMode>();
    auto& input = *rt.service<InputSystem>();
    runFrames(app, 2);
    const auto ground = editor.session().find("groundstart");
    ASSERT_TRUE(ground);
    editor.select(ground);
    // The key stays down for both frames, yet the index is expected to go from 0 to 1 and no
    // further: one press is one step.
    input.setControl("<Keyboard>/k", 1.0f);
    runFrames(app, 2);
    EXPECT_EQ(editor.session().field(*ground, "KelTerrain", "_skinIndex"), nlohmann::json(1));
    // The object is looked up through the session's handle after the change, since the switch
    // builds it anew and a pointer taken earlier could be stale.
    EXPECT_EQ(editor.objectOf(*ground)->id(), "groundstart") << "rebuilt with the new skin";
    // One undo must bring the index back to 0, so the switch may not be recorded as several steps.
    ASSERT_TRUE(editor.session().undo());
    EXPECT_EQ(editor.session().field(*ground, "KelTerrain", "_skinIndex"), nlohmann::json(0));
    // The palette offers the content's prefabs, the placeable pieces first, no one-per-level pieces.
    const auto& palette = editor.palette();
    // Also keeps palette[0] below from reading an empty list.
    ASSERT_GE(palette.size(), 20u);
    EXPECT_EQ(palette[0], "prefabs/star_small.prefab.json");
    for (const auto& p : palette)
        EXPECT_EQ(p.find("maincamera"), std::string::npos) << p;
}

TEST(EditorRun, TheReplaysPathIsTracedThroughTheLevelAndTheEditorComesBack) {
    Application app(CommandLine::parse({"--edit", "ilevel1", "--headless"}));
    app.start();
    Runtime& rt = app.runtime();
    auto& editor = *rt.system<EditorMode>();
    auto& input = *rt.service<InputSystem>();
    runFrames(app, 2);
    const auto before = snapshot(rt);
    input.setControl("<Keyboard>/f6", 1.0f);
    runFrames(app, 1);
    input.setControl("<Keyboard>/f6", 0.0f);
    EXPECT_EQ(editor.mode(), EditorMode::Mode::Play);
    // 700 frames are about 11.7 seconds, a little more than the replay needs. No key is pressed to
    // end it: the editor has to return to Edit by itself within that time.
    runFrames(app, 700); // the shipped replay finishes the level in about ten seconds
    ASSERT_EQ(editor.mode(), EditorMode::Mode::Edit);
    const auto& path = editor.solverPath();
    // Must stop the test when it fails, since front() and back() below are undefined on an empty
    // path.
    ASSERT_GT(path.size(), 50u);
    EXPECT_NEAR(path.front().x, 0.0f, 0.5f);
    EXPECT_GT(path.back().x, 80.0f) << "the path runs to the finish";
    EXPECT_EQ(snapshot(rt), before);
}

TEST(EditorShot, ALevelWithItsTerrainSelected) {
    const fs::path dir = outDir("shot");
    const fs::path png = dir / "ilevel1_terrain.png";
    const std::string cmd = "\"" + std::string(TW_TUMBLEWICK_EXE) + "\" --edit ilevel1 --edit-save \"" +
                            (dir / "unused.json").string() + "\" --input \"" + TW_EDITOR_FIXTURES +
                            "/select.input.json\" --screenshot \"" + png.string() + "\" --at-frame 16 > \"" +
                            (dir / "out.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << dir / "out.txt";
    const Image img = TextureLibrary::loadImage(png.string());
    ASSERT_EQ(img.width, 1280);
    // The share of pixels in a rectangle that pass the test, with x1 and y1 themselves left out.
    // An empty rectangle gives 0.0 / 0, which is NaN, and fails any EXPECT_GT.
    auto share = [&](int x0, int y0, int x1, int y1, auto test) {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                hits += test(img.pixel(x, y));
        return static_cast<double>(hits) / all;
    };
    const auto orange = [](const std::uint8_t* p) {
        return p[0] > 220 && p[1] > 110 && p[1] < 190 && p[2] < 80;
    };
    const auto yellow = [](const std::uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] < 120; };
    // Panned ten units right: the ground's points at (19, 0.8) and (23, 0.8) in orange, the one
    // under the mouse at (16, 0) in yellow.
    EXPECT_GT(share(995, 403, 1005, 413, orange), 0.2) << "point (19, 0.8)";
    // The view shows 40 pixels to a unit with world x = 10 in the middle: 640 + (23 - 10) * 40 =
    // 1160, the centre of this box. Downwards, y = 0 lies at 440 and y = 0.8 at 440 - 32 = 408.
    EXPECT_GT(share(1155, 403, 1165, 413, orange), 0.2) << "point (23, 0.8)";
    // Orange and yellow cannot be mistaken for each other: orange needs green under 190, yellow
    // needs it over 220.
    EXPECT_GT(share(874, 434, 886, 446, yellow), 0.2) << "the hovered point (16, 0)";
    // The tools panel at the top left: ImGui's dark window.
    const auto dark = [](const std::uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 70; };
    EXPECT_GT(share(20, 40, 300, 90, dark), 0.5) << "the editor's panel";
}

TEST(EditorShot, AnOverviewShowsTriggerZonesPathsAndDeathZones) {
    // Zoomed out a little and panned to the first ferry of level 10.
    const fs::path dir = outDir("overview");
    const fs::path png = dir / "ilevel10_overview.png";
    const std::string cmd = "\"" + std::string(TW_TUMBLEWICK_EXE) + "\" --edit ilevel10 --edit-save \"" +
                            (dir / "unused.json").string() + "\" --input \"" + TW_EDITOR_FIXTURES +
                            "/overview.input.json\" --screenshot \"" + png.string() +
                            "\" --at-frame 10 > \"" + (dir / "out.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << dir / "out.txt";
    const Image img = TextureLibrary::loadImage(png.string());
    ASSERT_EQ(img.width, 1280);
    auto share = [&](int x0, int y0, int x1, int y1, auto test) {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                hits += test(img.pixel(x, y));
        return static_cast<double>(hits) / all;
    };
    // The pit's death zone: red laid over the sky.
    const auto deathRed = [](const std::uint8_t* p) { return p[0] > p[1] + 8 && p[2] > p[1] && p[2] < 215; };
    // A plain blue such as (120, 190, 240) fails the test because its red is under its green. A
    // red tint over it, say (200, 150, 190), passes.
    EXPECT_GT(share(720, 645, 900, 672, deathRed), 0.6) << "the death zone under the pit";
    // The ferry's start zone and its path: yellow outlines.
    const auto yellow = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 140; };
    // Only the outline crosses this box of 50 by 120 pixels, so just over 60 of its 6000 pixels
    // are enough.
    EXPECT_GT(share(725, 300, 775, 420, yellow), 0.01) << "the zone that starts the ferry";
    // The strip is 350 by 10 pixels. An unbroken line one pixel thick along it would be 10%, so
    // the limit of 5% asks for about half of that.
    EXPECT_GT(share(800, 420, 1150, 430, yellow), 0.05) << "the ferry's path over the pit";
}

} // namespace
