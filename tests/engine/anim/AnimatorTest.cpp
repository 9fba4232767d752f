/*
 * Plays small JSON controllers on a live Animator and checks the resulting states, times and
 * writes. The fixture puts an Animator and a Probe on one object; a test gives the Animator a
 * controller, sets parameters, runs frames of 1/60 s and reads back what changed. Parameters feed
 * the transition conditions and playback speeds, while time drives sprite frames, tracks and
 * events, which reach components and child objects by name. Many expected values are worked out
 * from the number of frames run, so changing a count, a state length or a key time means working
 * them out again.
 */
#include "AnimTestSupport.hpp"

#include "engine/anim/AnimModule.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace tw;
using tw::test::controllerFrom;
using tw::test::kFrame;
using tw::test::Probe;
using tw::test::runFrames;

namespace {

struct AnimatorTest : ::testing::Test {
    Runtime rt;
    SceneObject* obj = nullptr;
    Animator* anim = nullptr;
    Probe* probe = nullptr;

    AnimatorTest() {
        registerAnim(rt);
        // The name given here is the one the controllers use in "component", so the two must
        // match.
        rt.registry().add<Probe>("Probe");
        // One test provokes an error on purpose; it reads the collected lines, which do not depend
        // on the echo.
        rt.log().setEcho(false);
        obj = &rt.createObject("fader");
        anim = &obj->addComponent<Animator>();
        probe = &obj->addComponent<Probe>();
    }
    // Hands over a parsed controller without an asset service. Its start state is entered at once:
    // tests read the first sprite and the keys at time 0 right after this call, before a frame has
    // run.
    void use(const std::string& text) { anim->setController(controllerFrom(text)); }
};

// Idle leaves on the trigger alone. Fade has no condition and leaves at exit time 1, which means
// after its full length of 0.5 s.
const char* kFade = R"({"version": 1,
  "parameters": [{"name": "fadeout", "type": "trigger"}],
  "states": [
    {"name": "idle", "transitions": [{"to": "fade", "when": [{"parameter": "fadeout", "op": "trigger"}]}]},
    {"name": "fade", "length": 0.5, "transitions": [{"to": "idle", "exitTime": 1}]}
  ]})";

TEST_F(AnimatorTest, TriggerTakesOneTransitionAndIsConsumedByIt) {
    use(kFade);
    runFrames(rt, 1);
    EXPECT_EQ(anim->currentState(), "idle");

    anim->setTrigger("fadeout");
    anim->setTrigger("fadeout"); // setting twice is still one trigger
    runFrames(rt, 1);
    EXPECT_EQ(anim->currentState(), "fade");
    EXPECT_FALSE(anim->getTrigger("fadeout"));

    runFrames(rt, 20); // 0.33 s of a 0.5 s state with exit time 1
    EXPECT_EQ(anim->currentState(), "fade");
    // With the 20 frames before, this makes 32 frames or 0.533 s, just past the end of the fade.
    runFrames(rt, 12);
    EXPECT_EQ(anim->currentState(), "idle");
    runFrames(rt, 30);
    EXPECT_EQ(anim->currentState(), "idle") << "a consumed trigger does not fire again";

    // A trigger set where nothing tests it waits for a state that does.
    anim->setTrigger("fadeout");
    runFrames(rt, 1);
    EXPECT_EQ(anim->currentState(), "fade");
    anim->setTrigger("fadeout");
    // After 31 frames, 0.517 s, the first fade is over, so the state seen below is a second visit
    // by way of idle.
    runFrames(rt, 31);
    EXPECT_EQ(anim->currentState(), "fade") << "back in idle, the waiting trigger fired at once";
}

TEST_F(AnimatorTest, ConditionsCompareEachParameterKind) {
    // The value is JSON text, pasted in without quotes so that the same table can hold numbers and
    // booleans; fires says whether the transition is expected.
    struct Case {
        const char* type;
        const char* op;
        const char* value;
        std::function<void(Animator&)> set;
        bool fires;
    };
    // Cases come in pairs where the limit matters: "greater" is strict, so 0.75 passes a limit of
    // 0.5 while 0.5 itself does not.
    const std::vector<Case> cases{
        {"int", "equals", "1", [](Animator& a) { a.setInteger("p", 1); }, true},
        {"int", "equals", "1", [](Animator& a) { a.setInteger("p", 2); }, false},
        {"int", "notEqual", "0", [](Animator& a) { a.setInteger("p", 3); }, true},
        {"int", "notEqual", "0", [](Animator& a) { a.setInteger("p", 0); }, false},
        {"float", "greater", "0.5", [](Animator& a) { a.setFloat("p", 0.75f); }, true},
        {"float", "greater", "0.5", [](Animator& a) { a.setFloat("p", 0.5f); }, false},
        {"float", "less", "0", [](Animator& a) { a.setFloat("p", -1.0f); }, true},
        {"float", "equals", "-1", [](Animator& a) { a.setFloat("p", -1.0f); }, true},
        {"bool", "equals", "true", [](Animator& a) { a.setBool("p", true); }, true},
        {"bool", "equals", "true", [](Animator& a) { a.setBool("p", false); }, false},
        {"int", "greater", "0", [](Animator& a) { a.setFloat("p", 2.4f); }, true}, // converted to int 2
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(i) + ": " + c.type + " " + c.op + " " + c.value);
        // A fresh object for each case keeps parameters and states from carrying over. Animators
        // of earlier cases stay in the runtime and go on running, which does not affect the check.
        Animator& a = rt.createObject("case" + std::to_string(i)).addComponent<Animator>();
        a.setController(
            controllerFrom(std::string(R"({"version": 1, "parameters": [{"name": "p", "type": ")") + c.type +
                           R"("}], "states": [{"name": "off", "transitions": [{"to": "on",
            "when": [{"parameter": "p", "op": ")" +
                           c.op + R"(", "value": )" + c.value + R"(}]}]}, {"name": "on"}]})"));
        c.set(a);
        // One frame is enough, since a transition without an exit time is taken as soon as its
        // condition holds.
        runFrames(rt, 1);
        EXPECT_EQ(a.currentState(), c.fires ? "on" : "off");
    }
}

TEST_F(AnimatorTest, SpeedParameterScalesFramesAndNegativeSpeedPlaysBackwards) {
    // Four sprites at 4 fps make a loop of 1 s: a shows until 0.25 s, b until 0.5 s, c until 0.75
    // s and d until the loop ends.
    use(R"({"version": 1, "parameters": [{"name": "aspeed", "type": "float", "default": 1}],
      "states": [{"name": "roll", "loop": true, "speedParameter": "aspeed",
        "frames": {"sprites": ["a", "b", "c", "d"], "fps": 4, "component": "Probe", "field": "sprite"}}]})");
    EXPECT_EQ(probe->sprite, "a") << "the first frame shows on entry";
    anim->setFloat("aspeed", 2.0f);
    runFrames(rt, 16); // 0.267 s at double speed: 0.533 s in
    EXPECT_NEAR(anim->stateTime(), 16 * kFrame * 2, 1e-4);
    EXPECT_EQ(anim->currentFrame(), "c");
    EXPECT_EQ(probe->sprite, "c");

    anim->setFloat("aspeed", -1.0f);
    runFrames(rt, 24); // back 0.4 s: 0.133 s
    EXPECT_EQ(probe->sprite, "a");
    runFrames(rt, 12); // back 0.2 s more: wraps to 0.933 s
    // In units of one frame, 16 frames at double speed went 32 forward and 36 frames went back,
    // which leaves -4; wrapping adds the loop length of 1 s.
    EXPECT_NEAR(anim->stateTime(), 1.0 - 4 * kFrame, 1e-4);
    EXPECT_EQ(probe->sprite, "d");

    anim->speed = 0.0f; // the animator's own speed multiplies too
    runFrames(rt, 10);
    EXPECT_EQ(probe->sprite, "d");
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsPlaybackAndTransitions) {
    use(R"({"version": 1, "parameters": [{"name": "go", "type": "trigger"}],
      "states": [{"name": "spin", "length": 1, "loop": true,
                  "transitions": [{"to": "stop", "when": [{"parameter": "go", "op": "trigger"}]}]},
                 {"name": "stop"}]})");
    runFrames(rt, 6);
    // Read after six frames, so it is not zero, and a state that was restarted rather than held
    // would show up in the comparison below.
    const float t = anim->stateTime();
    rt.setTimeScale(0.0f);
    anim->setTrigger("go");
    runFrames(rt, 30);
    EXPECT_EQ(anim->stateTime(), t);
    EXPECT_EQ(anim->currentState(), "spin");
    // The trigger must not be used up while time stands still, or the first frame after resuming
    // would have nothing to act on.
    EXPECT_TRUE(anim->getTrigger("go"));
    rt.setTimeScale(1.0f);
    runFrames(rt, 1);
    EXPECT_EQ(anim->currentState(), "stop");
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsParametersAndWaits) {
    use(R"({"version": 1, "parameters": [{"name": "zstate", "type": "int"}],
      "states": [{"name": "roll", "length": 1, "loop": true,
                  "transitions": [{"to": "dead", "when": [{"parameter": "zstate", "op": "equals", "value": 1}]}]},
                 {"name": "dead"}]})");
    anim->setEnabled(false);
    // Writing a parameter works while the animator is disabled, but its condition is not tested
    // until a frame runs with it enabled.
    anim->setInteger("zstate", 1);
    runFrames(rt, 10);
    // The start state was entered when the controller was set, before the animator was disabled,
    // so it has a name but no elapsed time.
    EXPECT_EQ(anim->currentState(), "roll");
    EXPECT_EQ(anim->stateTime(), 0.0f);
    EXPECT_EQ(anim->getInteger("zstate"), 1);
    anim->setEnabled(true);
    runFrames(rt, 1);
    EXPECT_EQ(anim->currentState(), "dead");
}

TEST_F(AnimatorTest, EventsCallOperationsByNameAtTheirTimes) {
    // The first two events reach the Probe and give the four pings. The third names the Animator
    // as its receiver and must not add to them; the fourth calls an operation that no component on
    // the object has.
    use(R"({"version": 1, "states": [{"name": "beat", "length": 0.5, "loop": true,
      "events": [{"time": 0, "call": "Ping"}, {"time": 0.25, "call": "Ping", "component": "Probe"},
                 {"time": 0.1, "call": "Ping", "component": "Animator"}, {"time": 0.3, "call": "Vanish"}]}]})");
    runFrames(rt, 57); // 0.95 s: 0, 0.25, 0.5, 0.75
    EXPECT_EQ(probe->pings, 4);
    // Each comparison adds 0 or 1. The event at 0.3 s falls due twice in 0.95 s, at 0.3 s and
    // again at 0.8 s in the second pass, so a report for each time would make this 2.
    std::size_t complaints = 0;
    for (const auto& line : rt.log().lines())
        complaints += line.level == LogLevel::Error && line.text.find("Vanish") != std::string::npos;
    EXPECT_EQ(complaints, 1u) << "an event without a receiver is reported once";

    // An event can end the state it fires in: the rest of the run stops there.
    use(R"({"version": 1, "states": [
      {"name": "a", "length": 1, "events": [{"time": 0.1, "call": "Ping"}, {"time": 0.2, "call": "Ping"}]}]})");
    // Drops the pings counted in the looping part above, so that the check below sees the new
    // controller alone.
    probe->pings = 0;
    // Offers its Jump under the operation name "Ping", which Probe also uses. An event without a
    // component calls both, so the same event counts a ping and restarts the state.
    struct Jumper : Component {
        void Jump() { getComponent<Animator>()->play("a"); }
        static void describe(Fields<Jumper>& f) { f.operation("Ping", &Jumper::Jump); }
    };
    rt.registry().add<Jumper>("Jumper");
    obj->addComponent<Jumper>();
    // Calling update directly puts both events, at 0.1 s and 0.2 s, into a single step, which
    // frames of 1/60 s would not do. The second must not fire after the restart, and the rest of
    // the 0.25 s is not played into the new run, so the time reads 0.
    anim->update(0.25f); // both events are due; the first restarts the state
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(anim->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, TracksWriteActiveColourAlphaPositionAndScale) {
    // A child of the animated object with a Probe of its own. Tracks with the target "spark" write
    // to it, and those without a target write to the parent.
    SceneObject& spark = rt.createObject("spark", obj);
    auto& sparkProbe = spark.addComponent<Probe>();
    // Three different channels below 1 make it visible if the alpha track overwrites more than
    // alpha.
    sparkProbe.color = {0.2f, 0.4f, 0.6f, 1.0f};
    // A depth other than zero shows whether position keys with two numbers touch z.
    obj->transform().setLocalPosition({0, 0, 5});
    use(R"({"version": 1, "states": [{"name": "show", "tracks": [
      {"property": "active", "target": "spark", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
      {"property": "color", "component": "Probe", "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 1, 1]}]},
      {"property": "alpha", "target": "spark", "component": "Probe", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
      {"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 4]}]},
      {"property": "scale", "target": "spark", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}
    ]}]})");
    EXPECT_FALSE(spark.activeSelf()) << "keys at 0 apply on entry";

    runFrames(rt, 27); // 0.45 s
    EXPECT_FALSE(spark.activeSelf());
    // At 0.45 s of a 1 s blend red is 1 - 0.45 = 0.55 and blue is 0.45; likewise x is 0.45 * 2 =
    // 0.9 and y is 0.45 * 4 = 1.8.
    EXPECT_NEAR(probe->color.r, 0.55f, 1e-4);
    EXPECT_NEAR(probe->color.b, 0.45f, 1e-4);
    glm::vec3 p = obj->transform().localPosition();
    EXPECT_NEAR(p.x, 0.9f, 1e-4);
    EXPECT_NEAR(p.y, 1.8f, 1e-4);
    EXPECT_EQ(p.z, 5.0f) << "two-number keys leave z alone";
    // 1 + 0.45 * 2 = 1.9. Spark is still inactive at this moment, so tracks write to an inactive
    // target too; otherwise it would appear with outdated values.
    EXPECT_NEAR(spark.transform().localScale().x, 1.9f, 1e-4);

    // 36 frames in total pass the key at 0.5 s, where the switch turns on without a blend.
    runFrames(rt, 9); // 0.6 s
    EXPECT_TRUE(spark.activeSelf());

    runFrames(rt, 60); // past the end: the last keys hold
    EXPECT_EQ(probe->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(sparkProbe.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f)) << "alpha leaves the colour alone";
    EXPECT_EQ(obj->transform().localPosition(), glm::vec3(2, 4, 5));
    EXPECT_EQ(spark.transform().localScale(), glm::vec3(3, 3, 3));
}

// The object a track names is looked up again whenever the one it wrote may no longer be the first child
// of that name: it was renamed, re-parented away or removed.
TEST_F(AnimatorTest, ATrackFollowsItsTargetNameAsObjectsAreRenamedMovedAndRemoved) {
    // Scale runs from 1 to 3 over a 1 s loop. The test takes 42 frames, or 0.7 s, so playback
    // never returns to time 0, and a scale other than 1 proves that the track wrote to the object.
    SceneObject* spark = &rt.createObject("spark", obj);
    use(R"({"version": 1, "states": [{"name": "pulse", "length": 1, "loop": true, "tracks": [
      {"property": "scale", "target": "spark", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}
    ]}]})");
    SceneObject* renamed = nullptr;
    // Three ways for the object to stop being the child called "spark". After the rename it is
    // still a child of the same parent, so the name alone tells it apart, and it is kept for the
    // last check.
    const std::function<void(SceneObject&)> changes[] = {
        [&](SceneObject& o) {
            o.setName("ember");
            renamed = &o;
        },
        [](SceneObject& o) { o.setParent(nullptr); },
        [&](SceneObject& o) { rt.removeObject(o); },
    };
    for (const auto& change : changes) {
        runFrames(rt, 6);
        EXPECT_NE(spark->transform().localScale(), glm::vec3(1.0f));
        change(*spark);
        // The old object may be gone after the change, so the pointer is replaced before it is
        // used again. The newcomer has the same name and parent, and the running track has to find
        // it without a new controller.
        spark = &rt.createObject("spark", obj);
        runFrames(rt, 6);
        EXPECT_NE(spark->transform().localScale(), glm::vec3(1.0f)) << "the new spark is animated";
    }
    ASSERT_NE(renamed, nullptr);
    // Its scale is whatever the track last wrote before the rename, so the check compares with
    // this reading instead of a fixed number.
    const glm::vec3 left = renamed->transform().localScale();
    runFrames(rt, 6);
    EXPECT_EQ(renamed->transform().localScale(), left) << "the renamed one is left alone";
}
} // namespace
