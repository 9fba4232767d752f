// Pressure plates and one-shot switches with their doors.
#include "ObjectRig.hpp"

#include "game/objects/open.hpp"
#include "game/objects/open1.hpp"
#include "game/objects/passvarible.hpp"
#include "game/objects/passvarible1.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::ObjectRig;

namespace {

using Strings = std::vector<std::string>;

// A door standing at its closed marker t2, with the open marker t1 three units above. An isopen of
// 1 sends it to t1 and 2 to t2; 0 is the value before any press. The markers of both doors share
// their names, so a lookup by name cannot tell them apart.
template <class Door> Door& makeDoor(ObjectRig& rig, const char* name, float x, float step, int preset) {
    auto& d = rig.place(name, {x, 0}).addComponent<Door>();
    d.t1 = &rig.place("t1", {x, 3});
    d.t2 = &rig.place("t2", {x, 0});
    d.step = step;
    d.isopen = preset;
    return d;
}

/// A plate and a one-shot switch, each with its door between an open marker 3 units up and a closed
/// marker where the door stands.
struct Switches : ObjectRig {
    // The default step of 10 exceeds the 3 units between the markers, so tests that follow the
    // movement pass 0.5 instead. The closing frame() runs the scene once before a test calls any
    // handler.
    explicit Switches(bool physics = false, float step = 10.0f, int preset = 0) : ObjectRig(physics) {
        auto& plateDoor = makeDoor<open>(*this, "platedoor", 10, step, preset);
        auto& switchDoor = makeDoor<open1>(*this, "switchdoor", 20, step, preset);

        SceneObject& plate = place("plate", {0, 0});
        auto& zone = plate.addComponent<BoxCollider2D>();
        zone.setTrigger(true);
        zone.setSize({2, 2});
        plate.addComponent<AudioSource>();
        plate.addComponent<Animator>();
        auto& p = plate.addComponent<passvarible>();
        p.buttonsound = {"sounds/button"};
        p.myopenscript = &plateDoor;

        SceneObject& once = place("switch", {-10, 0});
        once.addComponent<BoxCollider2D>().setTrigger(true);
        once.addComponent<AudioSource>();
        auto& s = once.addComponent<passvarible1>();
        s.buttonsound = {"sounds/button"};
        s.myopenscript = &switchDoor;
        frame();
    }
    template <class T> T& on(const char* name) { return *rt.scene().findByName(name)->getComponent<T>(); }
    passvarible& plate() { return on<passvarible>("plate"); }
    passvarible1& oneShot() { return on<passvarible1>("switch"); }
    float doorY(const char* name) { return rt.scene().findByName(name)->transform().position().y; }
    int press() { return on<Animator>("plate").getInteger("press"); }
    int state() { return on<Animator>("plate").getInteger("state"); }
};

struct TagCase {
    const char* tag;
    bool pressesPlate, pressesSwitch;
};

class Tags : public ::testing::TestWithParam<TagCase> {};

TEST_P(Tags, EachSwitchKindHasItsOwnTags) {
    Switches level;
    Collider2D& c = level.tagged(GetParam().tag);
    level.plate().onTriggerEnter(c);
    level.oneShot().onTriggerEnter(c);
    EXPECT_EQ(level.on<open>("platedoor").isopen, GetParam().pressesPlate ? 1 : 0);
    EXPECT_EQ(level.press(), GetParam().pressesPlate ? 1 : 0);
    EXPECT_EQ(level.on<open1>("switchdoor").isopen, GetParam().pressesSwitch ? 1 : 0);
    // The flags add up as 0 or 1: one sound for each accepted touch, so 2 for p, 1 for zom and 0
    // for l.
    EXPECT_EQ(level.sounds().size(), std::size_t(GetParam().pressesPlate) + GetParam().pressesSwitch);
}

// The two kinds differ in zom, which only the plate accepts, and box1, which only the one-shot
// switch accepts; the tag also becomes the name of the case.
INSTANTIATE_TEST_SUITE_P(Tags, Tags,
                         ::testing::Values(TagCase{"p", true, true}, TagCase{"box", true, true},
                                           TagCase{"bomb", true, true}, TagCase{"zom", true, false},
                                           TagCase{"box1", false, true}, TagCase{"l", false, false},
                                           TagCase{"Untagged", false, false}),
                         [](const auto& test) { return std::string(test.param.tag); });

TEST(Switches, APlateOpensItsDoorWhilePressedAndClosesItWhenLeft) {
    Switches level(false, 0.5f);
    Collider2D& ball = level.tagged("p");
    level.plate().onTriggerEnter(ball);
    EXPECT_EQ(level.sounds(), Strings{"button"});
    EXPECT_EQ(level.state(), 1);
    level.run(0.1); // five physics steps of 0.5
    EXPECT_FLOAT_EQ(level.doorY("platedoor"), 2.5f);
    level.plate().onTriggerStay(ball);
    // Half a unit is left for these five steps, so the door has to stop at the marker instead of
    // overshooting to 5.
    level.run(0.1);
    EXPECT_FLOAT_EQ(level.doorY("platedoor"), 3.0f) << "arrives exactly at t1 and stays";
    level.plate().onTriggerLeave(ball);
    EXPECT_EQ(level.press(), 0);
    EXPECT_EQ(level.state(), 0);
    // Leaving stores 2, not the initial 0, which is what sends the door down; ten steps cover the
    // 3 units, for which six are enough.
    EXPECT_EQ(level.on<open>("platedoor").isopen, 2);
    level.run(0.2);
    EXPECT_FLOAT_EQ(level.doorY("platedoor"), 0.0f);
    EXPECT_EQ(level.sounds(), Strings{"button"}) << "no sound on stay or leave";
}

TEST(Switches, TheDefaultStepMovesADoorToItsTargetInOneCall) {
    Switches level;
    level.plate().onTriggerEnter(level.tagged("p"));
    level.oneShot().onTriggerEnter(level.tagged("box1"));
    level.rt.runFrame(0.02); // one physics step and one frame
    EXPECT_FLOAT_EQ(level.doorY("platedoor"), 3.0f);
    EXPECT_FLOAT_EQ(level.doorY("switchdoor"), 3.0f);
}

TEST(Switches, TheOneShotDoorMovesPerFrameAndNothingClosesIt) {
    Switches level(false, 0.5f);
    Collider2D& ball = level.tagged("p");
    level.oneShot().onTriggerEnter(ball);
    // Three frames cover 0.015 seconds, at most one physics step, so a rise of 3 * 0.5 = 1.5 shows
    // one move per frame.
    for (int i = 0; i < 3; ++i)
        level.rt.runFrame(0.005); // frames shorter than a physics step: the plate door would not move
    EXPECT_FLOAT_EQ(level.doorY("switchdoor"), 1.5f);
    level.oneShot().onTriggerEnter(ball);
    EXPECT_EQ(level.sounds(), (Strings{"button", "button"})) << "every touch replays the sound";
    level.run(1.0);
    EXPECT_FLOAT_EQ(level.doorY("switchdoor"), 3.0f);
    EXPECT_EQ(level.on<open1>("switchdoor").isopen, 1);
}

TEST(Switches, ADoorPresetToTwoGoesToItsClosedMarkerFromTheStart) {
    Switches level(false, 0.5f, 2);
    for (const char* d : {"platedoor", "switchdoor"})
        level.rt.scene().findByName(d)->transform().setPosition({0, 7, 0}); // placed away from t2
    // From 7 down to 0 takes 14 moves of 0.5, well within a second, and no trigger has been
    // touched: the preset alone sets the doors going.
    level.run(1.0);
    EXPECT_FLOAT_EQ(level.doorY("platedoor"), 0.0f);
    EXPECT_FLOAT_EQ(level.doorY("switchdoor"), 0.0f);
}

TEST(Switches, APlateWithoutADoorStillSoundsAndShowsThePress) {
    Switches level;
    // With the reference emptied the plate has no door to tell, yet sound and animator still
    // follow; the door left in the scene keeps its isopen of 0.
    level.plate().myopenscript.reset();
    level.plate().onTriggerEnter(level.tagged("p"));
    EXPECT_EQ(level.sounds(), Strings{"button"});
    EXPECT_EQ(level.press(), 1);
    EXPECT_EQ(level.on<open>("platedoor").isopen, 0);
}

// Real triggers: a crate dropped on the plate holds the door open after the ball has rolled off.
TEST(Switches, ABoxLeftOnThePlateKeepsTheDoorOpen) {
    Switches level(true);
    SceneObject& floor = level.place("floor", {0, -1});
    // The floor's top is at -1 + 0.5 = -0.5, so the crate with its half height of 0.25 rests at
    // -0.25, inside the plate's zone.
    floor.addComponent<BoxCollider2D>().setSize({40, 1});
    SceneObject& ball = level.place("ball", {-4, 0.6f}, "p"); // passes over the crate
    ball.addComponent<Rigidbody2D>().gravityScale = 0.0f;
    ball.addComponent<CircleCollider2D>().setRadius(0.2f);
    ball.getComponent<Rigidbody2D>()->setVelocity({8, 0}); // rolls across the plate and on
    SceneObject& box = level.place("crate", {0.3f, 0.5f}, "box");
    box.addComponent<Rigidbody2D>();
    box.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    // At 8 units a second the ball goes from -4 to about 2.4, past the zone's edge at 1.
    level.run(0.8);
    EXPECT_GT(ball.transform().position().x, 1.5f) << "the ball has passed the plate";
    EXPECT_NEAR(box.transform().position().y, -0.25f, 0.05f) << "the crate rests on the plate";
    // The ball's leaving sets the door to close, so the 1 found here is owed to the crate still
    // lying in the zone. Two sounds match two entries, which means the crate's continuing contact
    // is silent.
    EXPECT_EQ(level.on<open>("platedoor").isopen, 1);
    EXPECT_FLOAT_EQ(level.doorY("platedoor"), 3.0f);
    EXPECT_EQ(level.sounds(), (Strings{"button", "button"}));
    // Taking the crate out of the scene counts as leaving the plate, so the door closes although
    // nothing moved away.
    level.rt.removeObject(box);
    level.run(0.1);
    EXPECT_EQ(level.on<open>("platedoor").isopen, 2);
    EXPECT_FLOAT_EQ(level.doorY("platedoor"), 0.0f);
}

} // namespace
