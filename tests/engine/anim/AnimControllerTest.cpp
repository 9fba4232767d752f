/*
 * Checks how an animation controller is read from JSON, how it reaches an Animator, and what its
 * tracks yield. The first tests use a whole Runtime: the animation module and an asset service are
 * registered, an object gets an Animator that names a controller file, and frames are run so that
 * the file can be picked up. The later ones need no runtime; they pass JSON text to controllerFrom
 * and examine the ContentError it throws or sample the tracks directly.
 */
#include "AnimTestSupport.hpp"
#include "engine/content/AssetService.hpp"

#include "engine/anim/AnimControllerLibrary.hpp"
#include "engine/anim/AnimModule.hpp"
#include "engine/content/ContentLibrary.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace tw;
using tw::test::controllerFrom;
using tw::test::runFrames;

namespace {

// A content root on disk that lives as long as the object, so a test can load a file it has just
// written.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // The random numbers keep test processes that run side by side from sharing, and then
        // deleting, one directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("tw-anim-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "anim");
    }
    ~TempDir() {
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a load starts. It creates no directories: rel has to lie in one that exists, such as anim.
    void write(const std::string& rel, const std::string& text) const { std::ofstream(dir_ / rel) << text; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

TEST(AnimControllerTest, AnimatorInASceneLoadsItsControllerFile) {
    TempDir content;
    content.write("anim/flag.anim.json", R"({"version": 1, "parameters": [{"name": "state", "type": "int"}],
      "start": "down", "states": [{"name": "up"}, {"name": "down",
        "transitions": [{"to": "up", "when": [{"parameter": "state", "op": "equals", "value": 1}]}]}]})");
    Runtime rt;
    registerAnim(rt);
    // Controller files come from the temporary directory, while the library below gets the shipped
    // content directory.
    registerAssets(rt, AssetService(content.dir()));
    ContentLibrary lib(rt, TW_CONTENT_DIR);
    rt.setScene(
        lib.buildFromJson(nlohmann::json::parse(R"({"version": 1, "objects": [{"id": "f", "name": "flag",
        "components": [{"type": "Animator", "controller": "anim/flag.anim.json", "speed": 2}]}]})"),
                          "flag.scene.json", "flag", -1));
    auto* anim = rt.scene().findByName("flag")->getComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    anim->setInteger("state", 1); // set before the controller arrives: kept
    runFrames(rt, 1);
    // The controller starts in "down", and its one way to "up" tests state for 1, so the value set
    // before loading must have survived.
    EXPECT_EQ(anim->currentState(), "up");
    EXPECT_EQ(anim->speed, 2.0f);
}

TEST(AnimControllerTest, MissingControllerIsReportedOnceAndParametersStillWork) {
    Runtime rt;
    // Keeps the expected error off the console; the lines are still collected for the checks
    // below.
    rt.log().setEcho(false);
    registerAnim(rt);
    registerAssets(rt, AssetService(std::filesystem::temp_directory_path() / "tw-none"));
    auto& anim = rt.createObject("a").addComponent<Animator>();
    anim.controller.path = "anim/missing.anim.json";
    // The missing file could be noticed again in each of the five frames, yet a single line may
    // appear in the log.
    runFrames(rt, 5);
    anim.setFloat("aspeed", -1.0f);
    EXPECT_EQ(anim.getFloat("aspeed"), -1.0f);
    EXPECT_EQ(anim.currentState(), "");
    ASSERT_EQ(rt.log().lines().size(), 1u);
    EXPECT_NE(rt.log().lines()[0].text.find("anim/missing.anim.json"), std::string::npos);
}

TEST(AnimControllerTest, BadDocumentsNameTheJsonPath) {
    const char* ok = R"("parameters": [{"name": "n", "type": "int"}, {"name": "t", "type": "trigger"}])";
    // Adds a valid version and two parameters, n and t, around the given part, so that the
    // remaining defect is the one under test. The first case leaves it out because it needs the
    // version to be missing.
    auto doc = [&](const std::string& states) {
        return std::string("{\"version\": 1, ") + ok + ", " + states + "}";
    };
    // The path names the value at fault, or the place where a missing one belongs. Key times 1 and
    // then 0 blame the second key, hence keys/1/time, and speedParameter is refused for n because
    // n is an int.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"states": [{"name": "a"}]})", "/version"},
        {doc(R"("states": [])"), "/states"},
        {doc(R"("states": [{"name": "a", "transitions": [{"to": "b"}]}])"), "/states/0/transitions/0/to"},
        {doc(R"("states": [{"name": "a", "transitions": [{"to": "a", "when": [{"parameter": "x", "op": "equals", "value": 1}]}]}])"),
         "/states/0/transitions/0/when/0/parameter"},
        {doc(R"("states": [{"name": "a", "transitions": [{"to": "a", "when": [{"parameter": "n", "op": "trigger"}]}]}])"),
         "/states/0/transitions/0/when/0/op"},
        {doc(R"("states": [{"name": "a", "transitions": [{"to": "a", "when": [{"parameter": "n", "op": "equals"}]}]}])"),
         "/states/0/transitions/0/when/0/value"},
        {doc(R"("states": [{"name": "a", "tracks": [{"property": "colour", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}])"),
         "/states/0/tracks/0/property"},
        {doc(R"("states": [{"name": "a", "tracks": [{"property": "alpha", "keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0}]}]}])"),
         "/states/0/tracks/0/keys/1/time"},
        {doc(R"("states": [{"name": "a", "speedParameter": "n"}])"), "/states/0/speedParameter"},
        {doc(R"("states": [{"name": "a"}], "start": "b")"), "/start"},
        {doc(R"("states": [{"name": "a"}], "anyState": [{"to": "z"}])"), "/anyState/0/to"},
    };
    for (const auto& [text, path] : cases) {
        SCOPED_TRACE(text);
        try {
            controllerFrom(text);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "test.anim.json");
            EXPECT_EQ(e.jsonPath(), path) << e.what();
        }
    }
}

TEST(AnimControllerTest, TracksHoldOutsideTheirKeysAndStepActiveSwitches) {
    // Alpha falls from 1 at 0.5 s to 0 at 1.5 s, so it is 0.5 halfway at 1.0 s. Before the first
    // key and after the last, the nearest key's value holds.
    auto c = controllerFrom(R"({"version": 1, "states": [{"name": "a", "tracks": [
      {"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 1.5, "value": 0}]},
      {"property": "active", "keys": [{"time": 0, "value": true}, {"time": 1, "value": false}]}]}]})");
    const auto& s = c->states()[0];
    EXPECT_EQ(s.length, 1.5f) << "the length defaults to the last key";
    EXPECT_EQ(s.tracks[0].sample(0.0f).x, 1.0f);
    EXPECT_EQ(s.tracks[0].sample(1.0f).x, 0.5f);
    EXPECT_EQ(s.tracks[0].sample(9.0f).x, 0.0f);
    // A switch is not blended: it keeps the value 1 for true right up to the next key and takes
    // the new one exactly at that key's time.
    EXPECT_EQ(s.tracks[1].sample(0.99f).x, 1.0f);
    EXPECT_EQ(s.tracks[1].sample(1.0f).x, 0.0f);
}

} // namespace
