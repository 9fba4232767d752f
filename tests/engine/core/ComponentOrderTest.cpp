#include "Recorder.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::Recorder;

namespace {

struct CoreFixture : ::testing::Test {
    Runtime rt;
    CoreFixture() {
        rt.registry().add<Recorder>("Recorder");
        Recorder::journal().clear();
    }
    std::vector<std::string>& journal() { return Recorder::journal(); }
    // Headless frames are 1/60 s; with the default 0.02 s step the first frame has no fixed step
    // and the second has one.
    void frame() { rt.runFrame(1.0 / 60.0); }
};

// The label is empty when the component is added, so create/enable from addComponent show as ":create".
TEST_F(CoreFixture, CreateEnableStartComeBeforeTheFirstStepAndFrame) {
    SceneObject& o = rt.createObject("a");
    auto& r = o.addComponent<Recorder>();
    r.label = "a";
    EXPECT_EQ(journal(), (std::vector<std::string>{":create", ":enable"}));
    journal().clear();
    frame();
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:start", "a:frame", "a:step", "a:frame"}));
}

TEST_F(CoreFixture, RemovalHappensAtFrameEndWithDisableThenRemove) {
    SceneObject& parent = rt.createObject("p");
    SceneObject& child = rt.createObject("c", &parent);
    tw::test::addRecorder(parent, "p");
    tw::test::addRecorder(child, "c");
    Ref<SceneObject> childRef(&child);
    frame();
    journal().clear();

    struct Remover : Component {
        Ref<SceneObject> victim;
        void onFrame() override {
            if (victim) victim->remove();
        }
    };
    auto& rem = rt.createObject("remover").addComponent<Remover>();
    rem.victim.reset(&parent);
    frame(); // remover starts and removes in its onFrame; the victims still got this frame's calls
    EXPECT_FALSE(childRef) << "children go with their parent";
    std::vector<std::string> expected{"p:step",    "c:step",    "p:frame",  "c:frame",
                                      "c:disable", "p:disable", "c:remove", "p:remove"};
    EXPECT_EQ(journal(), expected);
    EXPECT_EQ(rt.scene().objects().size(), 1u);
}

TEST_F(CoreFixture, InactiveObjectsGetNoCallsAndStartWhenShown) {
    SceneObject& o = rt.createObject("hidden");
    o.setActive(false);
    tw::test::addRecorder(o, "h");
    frame();
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{":create"}));
    journal().clear();
    o.setActive(true);
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"h:enable", "h:start", "h:step", "h:frame"}));
    journal().clear();
    o.setActive(false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"h:disable"}));
}

TEST_F(CoreFixture, DeactivatingAParentDisablesItsChildrenComponents) {
    SceneObject& p = rt.createObject("p");
    SceneObject& c = rt.createObject("c", &p);
    tw::test::addRecorder(c, "c");
    journal().clear();
    p.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    EXPECT_EQ(journal(), (std::vector<std::string>{"c:disable"}));
}

TEST_F(CoreFixture, ObjectsMadeDuringAStepStartBeforeTheirFirstStep) {
    struct Spawner : Component {
        bool done = false;
        void onFixedStep() override {
            if (done) return;
            done = true;
            auto& r = runtime().createObject("spawned").addComponent<Recorder>();
            r.label = "s";
        }
    };
    rt.createObject("spawner").addComponent<Spawner>();
    for (int i = 0; i < 4; ++i)
        frame();
    auto at = [&](const std::string& e) {
        return std::find(journal().begin(), journal().end(), e) - journal().begin();
    };
    const auto n = static_cast<long>(journal().size());
    ASSERT_LT(at("s:start"), n);
    ASSERT_LT(at("s:step"), n);
    EXPECT_LT(at("s:start"), at("s:step"));
    EXPECT_LT(at("s:start"), at("s:frame"));
}

TEST_F(CoreFixture, FindWithTagSeesOnlyActiveObjects) {
    SceneObject& a = rt.createObject("a");
    a.setTag("p");
    EXPECT_EQ(rt.findWithTag("p"), &a);
    a.setActive(false);
    EXPECT_EQ(rt.findWithTag("p"), nullptr);
    EXPECT_EQ(rt.findWithTag("GameManger"), nullptr);
}

TEST_F(CoreFixture, OperationsAreCalledByName) {
    auto& r = tw::test::addRecorder(rt.createObject("o"), "o");
    journal().clear();
    EXPECT_TRUE(ComponentRegistry::call(r, "Ping"));
    EXPECT_FALSE(ComponentRegistry::call(r, "Pong"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"o:Ping"}));
}

TEST_F(CoreFixture, FixedStepsFollowScaledTimeAndAreBounded) {
    struct Counter : Component {
        int steps = 0;
        void onFixedStep() override { ++steps; }
    };
    auto& c = rt.createObject("c").addComponent<Counter>();
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(c.steps, 50); // one second of 0.02 s steps
    rt.setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(c.steps, 50);
    rt.setTimeScale(1.0f);
    rt.runFrame(5.0); // a long stall catches up by at most maxStepsPerFrame steps
    EXPECT_EQ(c.steps, 50 + rt.settings().maxStepsPerFrame);
}

} // namespace

namespace {

// Destroys a sibling from its frame call; the sibling's own frame call must not come.
struct SiblingRemover : Component {
    Recorder* victim = nullptr;
    void onFrame() override {
        if (victim) object().destroyComponent(*victim);
        victim = nullptr;
    }
};

// Frame and step calls come in scene order: objects in creation order, components in the order
// they were attached, even when a component joins an older object later or a new object was made between.
TEST_F(CoreFixture, FrameAndStepCallsFollowSceneOrderWhateverOrderComponentsJoin) {
    SceneObject& first = rt.createObject("first");
    SceneObject& second = rt.createObject("second");
    test::addRecorder(second, "b1");
    frame();
    test::addRecorder(first, "a1"); // joins the older object after the younger one's component
    test::addRecorder(second, "b2");
    SceneObject& third = rt.createObject("third");
    test::addRecorder(third, "c1");
    test::addRecorder(first, "a2");
    frame();
    journal().clear();
    frame();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"a1:step", "a2:step", "b1:step", "b2:step", "c1:step", "a1:frame",
                                        "a2:frame", "b1:frame", "b2:frame", "c1:frame"}));
}

TEST_F(CoreFixture, AComponentDestroyedDuringTheFramePassGetsNoFrameCall) {
    SceneObject& o = rt.createObject("o");
    auto& remover = o.addComponent<SiblingRemover>();
    remover.victim = &test::addRecorder(o, "victim");
    test::addRecorder(o, "after");
    frame();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{":create", ":enable", ":create", ":enable", "victim:start",
                                        "after:start", "victim:disable", "victim:remove", "after:frame"}));
}

} // namespace
