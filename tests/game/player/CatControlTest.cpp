/*
 * Feeds key values to a ball built in code and checks what CatControl makes of them: force and
 * turn per fixed step, jumps, skins and timed faces. The fixture prepares a runtime with the
 * input, physics, audio and player modules; build() then makes the ball and must run before the
 * ball's pointers are used. A probe on either side of the controller records each step, so the
 * difference between them is the controller's own part. Some tests replace the scene and build
 * again in the same runtime, where held keys and the trace carry over.
 */
#include "game/player/CatControl.hpp"

#include "engine/audio/AudioModule.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/Physics2DModule.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/PlayerModule.hpp"
#include "game/player/playeraction1.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tw {
namespace {

/// Notes the ball's angle and pending force at its place in the component order of each fixed step.
class StepProbe : public Component {
public:
    std::vector<float> angles;
    std::vector<glm::vec2> forces;
    void onFixedStep() override {
        angles.push_back(transform().angleZ());
        // Read before the physics step uses up the force, so it is the sum added so far in this
        // step.
        forces.push_back(getComponent<Rigidbody2D>()->pendingForce());
    }
};

class Ball : public ::testing::Test {
protected:
    Ball() {
        // build() uses the positions in this list as numbers: 1 is the ground, 2 the ball. Gravity
        // of 20 and steps of 0.02 also enter the expected velocities below, where each step takes
        // 0.4 off the vertical speed.
        rt.settings().layers = {"Default", "Ground", "Player"};
        rt.settings().gravity = {0.0f, -20.0f};
        rt.settings().fixedStep = 0.02;
        registerInput(rt);
        registerPhysics2D(rt);
        registerAudio(rt);
        registerPlayer(rt);
        rt.trace().captureInMemory();
        input = rt.service<InputSystem>();
    }

    SceneObject& child(const std::string& name, bool active = true) {
        SceneObject& o = rt.createObject(name, ball);
        o.setActive(active);
        return o;
    }

    /// The ball with its centre at `at`; with `ground`, a floor whose top is at y = 0.
    void build(glm::vec2 at, bool ground) {
        if (ground) {
            SceneObject& g = rt.createObject("Ground");
            g.setLayer(1);
            g.transform().setPosition({0.0f, -0.5f, 0.0f});
            g.addComponent<BoxCollider2D>().setSize({100.0f, 1.0f});
        }
        ball = &rt.createObject("Ball");
        ball->setTag("p");
        ball->setLayer(2);
        ball->transform().setPosition({at.x, at.y, 0.0f});
        rb = &ball->addComponent<Rigidbody2D>();
        rb->mass = 4.0f;
        rb->fixedRotation = true; // only the controller turns it, so its turns can be measured
        ball->addComponent<CircleCollider2D>().setRadius(0.5f);
        ball->addComponent<AudioSource>();
        // The order of these three calls is the order within a step: probe, controller, probe.
        // Another component that turns the ball between them would spoil turnAt().
        before = &ball->addComponent<StepProbe>();
        cat = &ball->addComponent<CatControl>();
        after = &ball->addComponent<StepProbe>();
        cat->groundcheckpoint = &child("GroundCheck");
        cat->groundLayer = LayerMask::of(1);
        // Slightly more than the ball's radius of 0.5, measured from its centre: a resting ball
        // reaches 0.05 into the floor, a ball at y = 30 reaches nothing. The mask leaves out layer
        // 2, so the ball cannot count as its own ground.
        cat->groundcheckradius = 0.55f;
        cat->myclip = AudioClipRef{"sounds/jump"};
        cat->dumyplayer = &child("Dummy");
        const char* faces[] = {"eye1", "eye2", "narmalmouth"};
        for (const char* f : faces)
            face[f] = &child(f);
        for (const char* f : {"pusheye1", "pusheye2", "smilemouth", "pushmouth"})
            face[f] = &child(f, false);
        cat->eye1 = face["eye1"];
        cat->eye2 = face["eye2"];
        cat->narmalmouth = face["narmalmouth"];
        cat->pusheye1 = face["pusheye1"];
        cat->pusheye2 = face["pusheye2"];
        cat->smilemouth = face["smilemouth"];
        cat->pushmouth = face["pushmouth"];
        Ref<SceneObject>* slots[4][4] = {{&cat->player1, &cat->changingline1, &cat->des1, &cat->bl1},
                                         {&cat->player2, &cat->changingline2, &cat->des2, &cat->bl2},
                                         {&cat->player3, &cat->changingline3, &cat->des3, &cat->bl3},
                                         {&cat->player4, &cat->changingline4, &cat->des4, &cat->bl4}};
        for (int k = 0; k < 4; ++k) {
            const std::string n = std::to_string(k + 1);
            // As a scene might have them: slot 1 shown, the others hidden, no broken pieces.
            *slots[k][0] = &child("player" + n, k == 0);
            *slots[k][1] = &child("changingline" + n, k == 0);
            *slots[k][2] = &child("des" + n, false);
            *slots[k][3] = &child("bl" + n, false);
        }
    }

    /// Frames of exactly one fixed step each.
    void steps(int n) {
        // Matches fixedStep, so after n frames the probes hold n more entries and can be indexed
        // by step.
        for (int i = 0; i < n; ++i)
            rt.runFrame(0.02);
    }
    void key(const char* control, float value) { input->setControl(control, value); }
    // Degrees the controller turned the ball in one step; at() throws if that step was never
    // recorded.
    float turnAt(std::size_t step) const { return after->angles.at(step) - before->angles.at(step); }
    // Counts over the whole trace, which is not cleared when a test replaces the scene, so later
    // parts of a test include the earlier sounds.
    int sounds() const {
        int n = 0;
        for (auto& e : rt.trace().events())
            if (e["ev"] == "sound" && e["clip"] == "jump" && e["source"] == "Ball") ++n;
        return n;
    }
    bool shown(const Ref<SceneObject>& o) const { return o->activeSelf(); }

    Runtime rt;
    InputSystem* input = nullptr;
    // These point into the current scene without owning anything; after rt.setScene() they are
    // stale until build() runs again.
    SceneObject* ball = nullptr;
    Rigidbody2D* rb = nullptr;
    CatControl* cat = nullptr;
    StepProbe* before = nullptr;
    StepProbe* after = nullptr;
    std::map<std::string, SceneObject*> face;
};

TEST_F(Ball, DefaultsAndStart) {
    build({0.0f, 0.5f}, true);
    EXPECT_EQ(cat->movespeed1, 130.0f);
    EXPECT_EQ(cat->m_MaxSpeed, 85.0f);
    EXPECT_EQ(cat->m_JumpForce, 3000.0f);
    // stopit is 0 until the first step and 1 afterwards; a test that freezes the ball must
    // therefore set 0 after a step, or the start overwrites it.
    EXPECT_EQ(cat->stopit, 0);
    steps(1);
    EXPECT_EQ(cat->stopit, 1);
    EXPECT_EQ(cat->rb.get(), rb);
    EXPECT_EQ(cat->mysor.get(), ball->getComponent<AudioSource>());
    EXPECT_FALSE(cat->dumyplayer->activeSelf());
    EXPECT_TRUE(cat->istouchingground);
}

TEST_F(Ball, DriveAndTurnsPerStepOnTheGroundAndInTheAir) {
    struct Case {
        const char* name;
        glm::vec2 at;
        bool ground;
        const char* key;
        float force; // per step, x
        float turn;  // degrees per step
    };
    // On the ground the push is movespeed1, 130, with a slight turn; in the air it is m_MaxSpeed,
    // 85, with 4 degrees a step. Moving right turns clockwise, hence the negative angles.
    const Case cases[] = {
        {"no key, ground", {0.0f, 0.5f}, true, nullptr, 0.0f, 0.0f},
        {"no key, air", {0.0f, 30.0f}, false, nullptr, 0.0f, 0.0f},
        {"right, ground", {0.0f, 0.5f}, true, "<Keyboard>/rightArrow", 130.0f, -0.09f},
        {"right, air", {0.0f, 30.0f}, false, "<Keyboard>/rightArrow", 85.0f, -4.0f},
        {"left, air", {0.0f, 30.0f}, false, "<Keyboard>/leftArrow", -85.0f, 4.0f},
        {"gamepad left, ground", {0.0f, 0.5f}, true, "<Gamepad>/dpad/left", -130.0f, 0.09f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.setScene(std::make_unique<Scene>(rt, "fresh"));
        build(c.at, c.ground);
        if (c.key) key(c.key, 1.0f);
        steps(6);
        for (std::size_t s = 0; s < 6; ++s) {
            EXPECT_EQ(after->forces[s], glm::vec2(c.force, 0.0f)) << "step " << s;
            EXPECT_NEAR(turnAt(s), c.turn, 1e-3f) << "step " << s;
        }
        EXPECT_EQ(cat->dirX, c.key ? (c.force > 0 ? 1.0f : -1.0f) : 0.0f);
        EXPECT_EQ(cat->istouchingground, c.ground);
        // The input system outlives the scene, so a key still held would drive the next case's
        // ball.
        if (c.key) key(c.key, 0.0f);
    }
}

TEST_F(Ball, AFrozenBallStillFallsAndCanBePushed) {
    build({0.0f, 30.0f}, false);
    steps(1);
    cat->stopit = 0;
    key("<Keyboard>/rightArrow", 1.0f);
    steps(5);
    // Step 0 was recorded before the freeze and is left out. Six steps of gravity reach about 6 *
    // -0.4 = -2.4, beyond the -1.5 asked for.
    for (std::size_t s = 1; s < 6; ++s) {
        EXPECT_EQ(after->forces[s], glm::vec2(0.0f)) << "step " << s;
        EXPECT_EQ(turnAt(s), 0.0f) << "step " << s;
    }
    EXPECT_LT(rb->velocity().y, -1.5f) << "gravity keeps acting";
    rb->addForce({-400.0f, 0.0f}); // another component pushes it
    steps(1);
    EXPECT_NEAR(rb->velocity().x, -400.0f * 0.02f / 4.0f, 1e-4f);
}

TEST_F(Ball, JumpOnlyFromTheGround) {
    // In the air: nothing, not even the sound.
    build({0.0f, 30.0f}, false);
    steps(1);
    key("<Keyboard>/space", 1.0f);
    steps(1);
    EXPECT_EQ(after->forces.back(), glm::vec2(0.0f));
    EXPECT_EQ(sounds(), 0);

    // On the ground: the force and the sound; the ball leaves the ground.
    rt.setScene(std::make_unique<Scene>(rt, "fresh"));
    // Released before the new ball is made, so that the next 1.0 is a fresh press.
    key("<Keyboard>/space", 0.0f);
    build({0.0f, 0.5f}, true);
    steps(2);
    key("<Keyboard>/space", 1.0f);
    rt.runFrame(0.0); // the press is handled at the start of a frame; the force waits for the next step
    EXPECT_EQ(rb->pendingForce(), glm::vec2(0.0f, 3000.0f));
    EXPECT_EQ(sounds(), 1);
    steps(1);
    // 3000 * 0.02 / 4 = 15 upwards, less 0.4 of gravity, gives 14.6.
    EXPECT_NEAR(rb->velocity().y, 3000.0f * 0.02f / 4.0f - 20.0f * 0.02f, 1e-3f);
    steps(3);
    EXPECT_FALSE(cat->istouchingground);
    key("<Keyboard>/space", 0.0f);
    steps(1);
    key("<Keyboard>/space", 1.0f); // a second press in the air does nothing
    steps(1);
    EXPECT_EQ(sounds(), 1);
    // Five further steps of gravity bring 14.6 down to about 12.6; a second jump would have added
    // 15.
    EXPECT_LT(rb->velocity().y, 14.0f);

    // Frozen on the ground: the sound plays, no force is added.
    rt.setScene(std::make_unique<Scene>(rt, "fresh"));
    key("<Keyboard>/space", 0.0f);
    build({0.0f, 0.5f}, true);
    steps(2);
    cat->stopit = 0;
    cat->movespeed1 = 0.0f;
    cat->m_JumpForce = 0.0f;
    cat->Jump();
    EXPECT_EQ(rb->pendingForce(), glm::vec2(0.0f));
    EXPECT_EQ(sounds(), 2);

    // Paused on the ground: no force held for the resume, no sound.
    cat->stopit = 1;
    // The force is restored first, so the zero below comes from the pause and not from an empty
    // jump force.
    cat->m_JumpForce = 3000.0f;
    rt.setTimeScale(0.0f);
    cat->Jump();
    EXPECT_EQ(rb->pendingForce(), glm::vec2(0.0f));
    EXPECT_EQ(sounds(), 2);
    rt.setTimeScale(1.0f);
}

TEST_F(Ball, SelectionPicksTheSkinAtStartAndTheBrokenPiecesOnDeath) {
    struct Case {
        int selection;
        int slot; // 0: nothing changes
    };
    // Selections 1 to 4 map to slots 1, 4, 2 and 3, not in order; 0 and 7 match none and leave the
    // scene as built.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 4}, Case{3, 2}, Case{4, 3}, Case{7, 0}}) {
        SCOPED_TRACE("selection " + std::to_string(c.selection));
        rt.setScene(std::make_unique<Scene>(rt, "fresh"));
        saveStore(rt).setInt("selection", c.selection);
        build({0.0f, 0.5f}, true);
        steps(1);
        const Ref<SceneObject>* bodies[] = {&cat->player1, &cat->player2, &cat->player3, &cat->player4};
        const Ref<SceneObject>* lines[] = {&cat->changingline1, &cat->changingline2, &cat->changingline3,
                                           &cat->changingline4};
        const Ref<SceneObject>* broken[] = {&cat->des1, &cat->des2, &cat->des3, &cat->des4};
        const Ref<SceneObject>* bits[] = {&cat->bl1, &cat->bl2, &cat->bl3, &cat->bl4};
        for (int k = 0; k < 4; ++k) {
            const bool visible = c.slot ? k + 1 == c.slot : k == 0; // no match: the scene's own choice
            EXPECT_EQ(shown(*bodies[k]), visible) << "slot " << k + 1;
            EXPECT_EQ(shown(*lines[k]), visible) << "slot " << k + 1;
        }

        cat->pushanimation();
        cat->diecall();
        for (int k = 0; k < 4; ++k) {
            const bool dead = k + 1 == c.slot;
            EXPECT_EQ(shown(*broken[k]), dead) << "slot " << k + 1;
            EXPECT_EQ(shown(*bits[k]), dead) << "slot " << k + 1;
            if (dead) {
                EXPECT_FALSE(shown(*bodies[k]));
                EXPECT_FALSE(shown(*lines[k]));
            }
        }
        EXPECT_FALSE(shown(cat->eye1)) << "hidden by the push face either way";
        EXPECT_EQ(shown(cat->pusheye1), true) << "the push face is not touched by the death";
        EXPECT_EQ(shown(cat->pushmouth), true);
    }
}

TEST_F(Ball, FacesComeBackAfterAFixedDelayEvenWhenTheyOverlap) {
    build({0.0f, 0.5f}, true);
    steps(1);
    auto at = [&](double t) {
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame.
        while (rt.time() + 1e-9 < t)
            rt.runFrame(0.02);
    };
    const double t0 = rt.time();
    cat->smileanimation();
    EXPECT_TRUE(shown(cat->smilemouth));
    EXPECT_FALSE(shown(cat->narmalmouth));
    at(t0 + 0.5);
    cat->smileanimation(); // the second smile, 0.5 s later
    // Each face lasts about 0.7 seconds by its own timer. The first smile ends at 0.7 and the
    // second would at 1.2, so the looks at 0.68 and 0.72 fall on either side of the first end.
    at(t0 + 0.68);
    EXPECT_TRUE(shown(cat->smilemouth));
    at(t0 + 0.72);
    EXPECT_FALSE(shown(cat->smilemouth)) << "the first smile's end already restores the mouth";
    EXPECT_TRUE(shown(cat->narmalmouth));

    cat->pushanimation();
    EXPECT_FALSE(shown(cat->eye1));
    EXPECT_FALSE(shown(cat->eye2));
    EXPECT_FALSE(shown(cat->narmalmouth));
    EXPECT_TRUE(shown(cat->pusheye1) && shown(cat->pusheye2) && shown(cat->pushmouth));
    // The push began at about 0.72, so this looks at 1.44, after both the second smile's end at
    // 1.2 and the push's own at about 1.42.
    at(rt.time() + 0.72);
    EXPECT_TRUE(shown(cat->eye1) && shown(cat->eye2) && shown(cat->narmalmouth));
    EXPECT_FALSE(shown(cat->pusheye1) || shown(cat->pusheye2) || shown(cat->pushmouth));
}

TEST_F(Ball, DisablingTheControllerSwitchesItsInputOff) {
    build({0.0f, 0.5f}, true);
    steps(1);
    key("<Keyboard>/rightArrow", 1.0f);
    steps(1);
    EXPECT_EQ(cat->playaction1scritp->Player().Move().readValue(), 1.0f);
    cat->setEnabled(false);
    EXPECT_FALSE(cat->playaction1scritp->Player().enabled());
    // The key is still held at 1.0; a disabled action reads 0 all the same, so a switched-off
    // controller gets no movement.
    EXPECT_EQ(cat->playaction1scritp->Player().Move().readValue(), 0.0f);
    cat->setEnabled(true);
    EXPECT_TRUE(cat->playaction1scritp->Player().enabled());
}

} // namespace
} // namespace tw
