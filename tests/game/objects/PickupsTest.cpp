// Stars, death zones, the delayed remover and the flag animator switch.
#include "../support/LevelRig.hpp"

#include "engine/physics2d/BoxCollider2D.hpp"
#include "game/objects/ObjectsModule.hpp"
#include "game/objects/Threelifeminus.hpp"
#include "game/objects/destroyother.hpp"
#include "game/objects/flaganimationonplayertrigger.hpp"
#include "game/objects/forstar.hpp"
#include "game/objects/forstarpartical.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::LevelRig;

namespace {

using Strings = std::vector<std::string>;

/// A level with one object of each kind, the ball at the origin; contacts come from real physics
/// when `physics` is set, else the tests deliver them by hand.
struct Pickups : LevelRig {
    // The order here matters: components are registered and the extra objects described before
    // start(), and the trace is emptied last, so the sounds and events a test compares are only
    // those caused after setup.
    explicit Pickups(bool withPhysics = false) : LevelRig(withPhysics) {
        registerObjects(rt);
        extras = [](Scene& s) {
            auto place = [&](const char* name, glm::vec2 at) -> SceneObject& {
                SceneObject& o = s.createObject(name);
                o.transform().setPosition({at.x, at.y, 0});
                return o;
            };
            // The objects stand 20 units apart along x, clear of the ball at the origin, so with
            // real physics the ball overlaps none of them at the start.
            SceneObject& small = place("smallstar", {20, 0});
            small.addComponent<CircleCollider2D>().setTrigger(true);
            small.addComponent<forstar>();

            SceneObject& effect = place("sparkle", {-30, -30});
            effect.setActive(false); // the template waits switched off
            SceneObject& big = place("bigstar", {40, 0});
            big.transform().setAngleZ(30.0f);
            big.addComponent<CircleCollider2D>().setTrigger(true);
            // The reference names the template at first; taking the star repoints it to the active
            // copy it leaves behind.
            big.addComponent<forstarpartical>().mytrans = &effect;

            SceneObject& zone = place("pit", {60, 0});
            zone.addComponent<BoxCollider2D>().setTrigger(true);
            zone.addComponent<Threelifeminus>();

            SceneObject& bridge = place("bridge", {80, 5});
            SceneObject& remover = place("remover", {80, 0});
            remover.addComponent<BoxCollider2D>().setTrigger(true);
            auto& r = remover.addComponent<destroyother>();
            r.myobject = &bridge;
            r.dealy = 0.5f;

            SceneObject& flag = place("flagpole", {100, 0});
            flag.addComponent<BoxCollider2D>().setTrigger(true);
            flag.addComponent<Animator>().setEnabled(false);
            flag.addComponent<flaganimationonplayertrigger>();

            SceneObject& box = place("box", {0, 30});
            // Plays a visitor that is not the ball; its collider is passed to the handlers to show
            // that nothing happens.
            box.setTag("box");
            box.addComponent<BoxCollider2D>();
        };
        save().setInt("totallives", 5);
        start();
        run(0.25);
        clearTrace();
    }
    Collider2D& ballCollider() { return *ball().getComponent<CircleCollider2D>(); }
    Collider2D& boxCollider() { return *named("box").getComponent<Collider2D>(); }
    SceneObject* find(const char* name) { return rt.scene().findByName(name); }
    // Neither lookup is checked, so the object must still exist and carry a T; a test that expects
    // a removal uses find() and compares with null.
    template <class T> T& on(const char* name) { return *find(name)->getComponent<T>(); }
};

TEST(Pickups, NothingButTheBallTriggersAnyOfThem) {
    Pickups level;
    level.save().setInt("star", 2);
    level.frame();
    Collider2D& box = level.boxCollider();
    level.on<forstar>("smallstar").onTriggerEnter(box);
    level.on<forstarpartical>("bigstar").onTriggerEnter(box);
    level.on<Threelifeminus>("pit").onTriggerEnter(box);
    level.on<Threelifeminus>("pit").onCollisionBegin(box);
    level.on<destroyother>("remover").onTriggerEnter(box);
    level.on<flaganimationonplayertrigger>("flagpole").onTriggerEnter(box);
    // One second outlasts the remover's 0.5 second delay, so a wait begun by the box would show as
    // a missing bridge.
    level.run(1.0);
    EXPECT_EQ(level.key("star"), 2);
    EXPECT_EQ(level.key("life1"), 3);
    for (const char* name : {"smallstar", "bigstar", "bridge"})
        EXPECT_NE(level.find(name), nullptr) << name;
    EXPECT_FALSE(level.on<Animator>("flagpole").enabled());
    EXPECT_EQ(level.sounds(), Strings{});
}

TEST(Pickups, ASmallStarAddsOneQuietlyAndIsGone) {
    Pickups level;
    level.save().setInt("star", 4);
    // Draws the bar for four stars; as the pickup raises the count to five, an unchanged fill of 4
    // * 0.0666 proves that it did not redraw.
    level.gm().StarDisplayonly();
    level.frame(); // the star copies "star" every frame
    level.on<forstar>("smallstar").onTriggerEnter(level.ballCollider());
    EXPECT_EQ(level.key("star"), 5);
    level.frame();
    EXPECT_EQ(level.find("smallstar"), nullptr);
    EXPECT_FLOAT_EQ(level.fill(), 4 * 0.0666f) << "no redraw of the bar";
    EXPECT_EQ(level.sounds(), Strings{});
}

TEST(Pickups, SmallStarsCountFromTheStoredValueAtPickup) {
    // Two small stars taken in one step: each adds one.
    {
        Pickups level;
        SceneObject& second = level.rt.scene().createObject("smallstar2");
        second.addComponent<CircleCollider2D>().setTrigger(true);
        second.addComponent<forstar>();
        level.save().setInt("star", 4);
        // After this frame both stars hold a copy of 4. Adding to the copies would store 5 twice,
        // while reading the store at each pickup gives 4 + 1 + 1 = 6.
        level.frame();
        level.on<forstar>("smallstar").onTriggerEnter(level.ballCollider());
        level.on<forstar>("smallstar2").onTriggerEnter(level.ballCollider());
        EXPECT_EQ(level.key("star"), 6);
    }
    // A stomp reward written by a sequence after the frame's copy, then a pickup in the next step.
    {
        Pickups level;
        level.save().setInt("star", 2);
        level.cat().istouchingground = false;
        level.gm().OnHitDestroy();
        // The reward arrives some frames after the call, so step until the count moves, at most 60
        // frames. Stopping right at the change matters: another frame would refresh the star's
        // copy and hide a pickup that adds to the old 2.
        for (int i = 0; i < 60 && level.key("star") == 2; ++i)
            level.frame();
        ASSERT_EQ(level.key("star"), 3);
        level.on<forstar>("smallstar").onTriggerEnter(level.ballCollider());
        EXPECT_EQ(level.key("star"), 4);
    }
}

TEST(Pickups, ALargeStarIsTakenOnceForThreeStarsWithItsEffectLeftBehind) {
    Pickups level(true);
    level.save().setInt("star", 1);
    // Roll the ball into the star and leave it there: the contact stays but counts once.
    level.ball().transform().setPosition({40, 0, 0});
    level.frame();
    // The second frame keeps the ball in the star; counting the contact again would give 7 instead
    // of 1 + 3 = 4.
    level.frame();
    EXPECT_EQ(level.key("star"), 4);
    EXPECT_FLOAT_EQ(level.fill(), 4 * 0.0666f);
    EXPECT_EQ(level.sounds(), Strings{"star"});
    EXPECT_FALSE(level.on<CircleCollider2D>("bigstar").enabled());
    SceneObject* effect = nullptr;
    // The copy has the template's name, so only its active state tells the two apart.
    for (auto& o : level.rt.scene().objects())
        if (o->name() == "sparkle" && o->activeSelf()) effect = o.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(level.on<forstarpartical>("bigstar").mytrans.get(), effect);
    EXPECT_EQ(glm::vec2(effect->transform().position()), glm::vec2(40, 0));
    EXPECT_FALSE(level.find("sparkle")->activeSelf()) << "the template stays";
    // The star outlives its pickup for about half a second with its collider off: still there
    // after 0.45 more seconds, gone after 0.55, and the count has not moved since.
    level.run(0.45);
    ASSERT_NE(level.find("bigstar"), nullptr);
    level.run(0.1);
    EXPECT_EQ(level.find("bigstar"), nullptr);
    EXPECT_EQ(level.key("star"), 4);
}

TEST(Pickups, ADeathZoneReportsOneDeathHoweverOftenItIsTouched) {
    Pickups level;
    auto& zone = level.on<Threelifeminus>("pit");
    // Both entry points lead to the same single report, so three touches take life1 from 3 to 2
    // and totallives from 5 to 4, with one sound.
    zone.onTriggerEnter(level.ballCollider());
    zone.onCollisionBegin(level.ballCollider());
    zone.onTriggerEnter(level.ballCollider());
    level.run(1.0);
    EXPECT_EQ(level.key("life1"), 2);
    EXPECT_EQ(level.key("totallives"), 4);
    EXPECT_EQ(level.sounds(), Strings{"die"});
}

TEST(Pickups, TheRemoverTakesItsTargetOnceAfterItsDelay) {
    Pickups level;
    auto& remover = level.on<destroyother>("remover");
    remover.onTriggerEnter(level.ballCollider());
    level.run(0.25);
    // The first touch is due at 0.5 seconds and this one at 0.75. The bridge is there at 0.45 and
    // gone at 0.55, so a repeated touch does not put the removal off.
    remover.onTriggerEnter(level.ballCollider());
    level.run(0.2);
    EXPECT_NE(level.find("bridge"), nullptr);
    level.run(0.1);
    EXPECT_EQ(level.find("bridge"), nullptr);
    level.run(0.5); // the second wait ends without effect
    EXPECT_NE(level.find("remover"), nullptr);
    EXPECT_EQ(level.events("remove", "object"), Strings{"bridge"});
}

TEST(Pickups, TheFlagSwitchStartsTheAnimatorForGood) {
    Pickups level;
    auto& animator = level.on<Animator>("flagpole");
    level.on<flaganimationonplayertrigger>("flagpole").onTriggerEnter(level.ballCollider());
    EXPECT_TRUE(animator.enabled());
    // Leaving is delivered as well, and a second passes, to show that neither switches the
    // animator off again.
    level.on<flaganimationonplayertrigger>("flagpole").onTriggerLeave(level.ballCollider());
    level.run(1.0);
    EXPECT_TRUE(animator.enabled());
}

} // namespace
