/*
 * Follows scenes from JSON into a running Runtime: deferred loads, objects kept across them,
 * refused or broken loads, and prefab instances. ContentLibrary serves as scene provider and,
 * where prefabs are needed, as prefab source. requestLoad() only notes the wish; the change
 * happens at the end of a frame, so tests run one before looking at the new scene. Recorder's
 * journal and the in-memory trace show what happened on the way.
 */
#include "../core/Recorder.hpp"
#include "ContentFixture.hpp"

#include "engine/content/ContentLibrary.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::Recorder;

namespace {

// Starts each test in "first", with "second" and "third" ready to load at build indices 1 and 2.
struct SceneLoadFixture : ::testing::Test {
    tw::test::TempContent content;
    Runtime rt;

    SceneLoadFixture() {
        rt.registry().add<Recorder>("Recorder");
        rt.trace().captureInMemory();
        content.write("scenes/build.json", R"({"version": 1, "scenes": ["first", "second", "third"]})");
        for (std::string n : {"first", "second", "third"})
            content.write("scenes/" + n + ".scene.json",
                          R"({"version": 1, "objects": [{"id": "o", "name": ")" + n +
                              R"(", "components": [{"type": "Recorder", "label": ")" + n + R"("}]}]})");
        content.write("scenes/broken.scene.json", "{");
        auto lib = std::make_unique<ContentLibrary>(rt, content.dir());
        // The runtime gets a plain pointer here and ownership on the next line. The order matters:
        // after the move, lib is empty and get() would return null.
        rt.setPrefabSource(lib.get());
        rt.setSceneProvider(std::move(lib));
        rt.loadSceneNow(0);
        // The journal is reached through the type, not an object, so it is shared; clearing it
        // drops entries left by the first load and by earlier tests.
        Recorder::journal().clear();
    }
    void frame() { rt.runFrame(1.0 / 60.0); }
    // Lists the traced loads as "name#index", in order, such as "third#2".
    std::vector<std::string> loads() const {
        std::vector<std::string> out;
        for (auto& e : rt.trace().events())
            if (e["ev"] == "scene_load")
                out.push_back(e["name"].get<std::string>() + "#" + std::to_string(e["index"].get<int>()));
        return out;
    }
};

TEST_F(SceneLoadFixture, LoadsAreDeferredToFrameEndByNameAndByIndex) {
    // Asks for a load in the middle of a frame and checks that the scene around it is still the
    // old one. It is not kept, so it goes with "first" and cannot ask again.
    struct Loader : Component {
        void onFrame() override {
            runtime().requestLoad("third");
            EXPECT_EQ(runtime().scene().name(), "first") << "a load waits for the end of the frame";
        }
    };
    rt.createObject("loader").addComponent<Loader>();
    frame();
    EXPECT_EQ(rt.scene().name(), "third");
    EXPECT_EQ(rt.scene().buildIndex(), 2);
    EXPECT_TRUE(rt.requestLoad(1));
    frame();
    EXPECT_EQ(rt.scene().name(), "second");
    // The leading "first#0" is the fixture's own loadSceneNow(), which is traced like a requested
    // load.
    EXPECT_EQ(loads(), (std::vector<std::string>{"first#0", "third#2", "second#1"}));
    // The old scene's components were told they were going.
    EXPECT_NE(std::find(Recorder::journal().begin(), Recorder::journal().end(), "first:remove"),
              Recorder::journal().end());
}

TEST_F(SceneLoadFixture, KeptObjectSurvivesThreeLoadsWithItsSequences) {
    struct Keeper : Component {
        int ticks = 0;
        // Never returns: it counts a tick every 0.05 s, about 3 frames, for as long as its object
        // lives.
        Sequence Tick() {
            for (;;) {
                co_await wait(0.05);
                ++ticks;
            }
        }
        void onStart() override { start(Tick()); }
    };
    SceneObject& keep = rt.createObject("keep");
    SceneObject& child = rt.createObject("keepchild", &keep);
    auto& k = keep.addComponent<Keeper>();
    rt.keepAcrossLoads(child); // keeping a child keeps its whole tree
    Ref<SceneObject> ref(&keep);
    frame();
    // Ends on index 0, so the last scene is "first" again, built anew around the kept objects.
    for (int load : {1, 2, 0}) {
        rt.requestLoad(load);
        frame();
        // Must be an ASSERT, since the next line goes through ref and it would be empty if the
        // object had been lost.
        ASSERT_TRUE(ref) << "lost on load " << load;
        EXPECT_EQ(&ref->scene(), &rt.scene());
        EXPECT_NE(rt.scene().findByName("keep"), nullptr);
    }
    const int before = k.ticks;
    // 12 frames are 0.2 s, room for several ticks of 0.05 s, so a sequence still running is sure
    // to advance.
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_GT(k.ticks, before) << "its sequence still runs";
    EXPECT_EQ(rt.scene().objects().size(), 3u); // first's object + keep + keepchild
}

TEST_F(SceneLoadFixture, UnknownNameIsAnErrorAndChangesNothing) {
    // An unlisted name, a path and an index past the end are all refused at once by the return
    // value, before a frame runs.
    EXPECT_FALSE(rt.requestLoad("nowhere"));
    EXPECT_FALSE(rt.requestLoad("../first"));
    EXPECT_FALSE(rt.requestLoad(17));
    frame();
    EXPECT_EQ(rt.scene().name(), "first");
    ASSERT_GE(rt.log().lines().size(), 1u);
    EXPECT_NE(rt.log().lines()[0].text.find("nowhere"), std::string::npos);
}

TEST(SceneLoadErrors, ABrokenSceneLeavesTheRunningOneUntouched) {
    tw::test::TempContent content;
    Runtime rt;
    rt.registry().add<Recorder>("Recorder");
    content.write("scenes/build.json", R"({"version": 1, "scenes": ["good", "bad"]})");
    content.write("scenes/good.scene.json", R"({"version": 1, "objects": [{"id": "x"}]})");
    content.write("scenes/bad.scene.json",
                  R"({"version": 1, "objects": [{"id": "y", "components": [{"type": "Nope"}]}]})");
    rt.setSceneProvider(std::make_unique<ContentLibrary>(rt, content.dir()));
    rt.loadSceneNow(0);
    rt.log().setEcho(false);
    // The scene is listed, so its fault shows only when it is built at the end of the frame. The
    // error is then logged rather than thrown, and the old scene stays.
    rt.requestLoad("bad");
    rt.runFrame(1.0 / 60.0);
    EXPECT_EQ(rt.scene().name(), "good");
    EXPECT_NE(rt.scene().findById("x"), nullptr);
    ASSERT_EQ(rt.log().lines().size(), 1u);
    EXPECT_EQ(rt.log().lines()[0].text,
              "scenes/bad.scene.json: /objects/0/components/0/type: unknown component type \"Nope\"");
}

TEST(Prefabs, InstancesGetOverridesAndInnerIdsAndRuntimeCopies) {
    tw::test::TempContent content;
    Runtime rt;
    rt.registry().add<Recorder>("Recorder");
    // Ids inside a prefab are local to it: "#eye" here means the eye of the same instance.
    content.write("prefabs/thing.prefab.json", R"({"version": 1, "objects": [
        {"id": "root", "name": "Thing", "tag": "enemy", "components": [{"type": "Recorder", "number": 1, "buddy": "#eye"}]},
        {"id": "eye", "parent": "#root", "transform": {"position": [0, 1]}}]})");
    content.write("scenes/build.json", R"({"version": 1, "scenes": ["s"]})");
    // The instance's own Recorder entry changes the one from the prefab instead of adding a
    // second, and overrides reaches inner objects by their prefab id. From outside, the eye is
    // addressed as "#t1/eye".
    content.write("scenes/s.scene.json", R"({"version": 1, "objects": [
        {"id": "t1", "prefab": "prefabs/thing.prefab.json", "transform": {"position": [5, 0]},
         "components": [{"type": "Recorder", "number": 9}],
         "overrides": {"eye": {"active": false}}},
        {"id": "watcher", "components": [{"type": "Recorder", "buddy": "#t1/eye"}]}]})");
    auto lib = std::make_unique<ContentLibrary>(rt, content.dir());
    rt.setPrefabSource(lib.get());
    rt.setSceneProvider(std::move(lib));
    rt.loadSceneNow(0);

    SceneObject* t1 = rt.scene().findById("t1");
    ASSERT_NE(t1, nullptr);
    auto* r = t1->getComponent<Recorder>();
    // Only number was given in the scene, so 9 replaces 1 while buddy and the "enemy" tag still
    // come from the prefab.
    EXPECT_EQ(r->number, 9);
    EXPECT_EQ(t1->tag(), "enemy");
    SceneObject* eye = rt.scene().findById("t1/eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(r->buddy.get(), eye);
    EXPECT_FALSE(eye->activeSelf());
    // The eye's own offset (0, 1) is added to its parent's place (5, 0), giving (5, 1, 0).
    EXPECT_EQ(eye->transform().position(), glm::vec3(5, 1, 0));
    EXPECT_EQ(rt.scene().findById("watcher")->getComponent<Recorder>()->buddy.get(), eye);

    SceneObject* spawned = rt.instantiate(PrefabRef{"prefabs/thing.prefab.json"}, {1, 2, 0});
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform().position(), glm::vec3(1, 2, 0));
    // A copy made at run time starts from the prefab itself, so number is 1 and not the 9 set on
    // t1.
    EXPECT_EQ(spawned->getComponent<Recorder>()->number, 1);
    // The reference points to the copy's own child, not to the eye of t1.
    EXPECT_EQ(spawned->getComponent<Recorder>()->buddy.get(), spawned->children().at(0));
}

} // namespace
