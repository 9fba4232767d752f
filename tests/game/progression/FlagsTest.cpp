// Checkpoint flags, the finish and the waving flag row.
#include "../support/LevelRig.hpp"

#include "engine/physics2d/BoxCollider2D.hpp"
#include "game/progression/ProgressionModule.hpp"
#include "game/progression/forflag.hpp"
#include "game/progression/myflag.hpp"
#include "game/progression/myflag1.hpp"
#include "game/progression/mylevelcontrol.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::LevelRig;

namespace {

using Strings = std::vector<std::string>;

// The start of the ball and the two respawn points. They differ in x and y, so a position tells
// which one was used.
const glm::vec3 kStart{0, 0, 0}, kT1{30, 2, 0}, kT2{60, 4, 0};

/// A level with both checkpoint flags (markers "cc1"/"cc2", respawn points "T1"/"T2"), the finish
/// and a box that is not the ball. Contacts are delivered by hand.
struct Flags : LevelRig {
    // The scene content is given as a function, so the same flags can be built for a scene when it
    // is made. It captures nothing, and all its objects belong to the scene passed in.
    Flags() {
        registerProgression(rt);
        extras = [](Scene& s) {
            // Sets up one flag of either type. The kind argument is a null pointer that carries
            // just the type and is never dereferenced.
            auto flag = [&](const char* name, auto* kind, const char* marker, const char* respawn,
                            glm::vec3 at) {
                using Kind = std::remove_pointer_t<decltype(kind)>;
                SceneObject& pole = s.createObject(name);
                // The pole stands 2 to the left of and 2 below the respawn point: for T1 at (28,
                // 0, 0) instead of (30, 2, 0). A ball sent to the pole by mistake would fail the
                // position checks.
                pole.transform().setPosition(at - glm::vec3(2, 2, 0));
                pole.addComponent<BoxCollider2D>().setTrigger(true);
                auto& f = pole.addComponent<Kind>();
                Ref<SceneObject>* frames[] = {&f.f1, &f.f2, &f.f3, &f.f4, &f.f5};
                for (int i = 0; i < 5; ++i) {
                    SceneObject& frame =
                        s.createObject(std::string(name) + "-f" + std::to_string(i + 1), &pole);
                    // Only the first of the five frames is visible at the start, which is where
                    // the waving test begins.
                    frame.setActive(i == 0);
                    *frames[i] = &frame;
                }
                s.createObject(marker, &pole).setTag(marker);
                SceneObject& point = s.createObject(respawn);
                point.setTag(respawn);
                point.transform().setPosition(at);
            };
            flag("flag1", static_cast<myflag*>(nullptr), "cc1", "T1", kT1);
            flag("flag2", static_cast<myflag1*>(nullptr), "cc2", "T2", kT2);
            SceneObject& finish = s.createObject("finish");
            finish.addComponent<BoxCollider2D>().setTrigger(true);
            finish.addComponent<mylevelcontrol>();
            SceneObject& box = s.createObject("box");
            box.setTag("box");
            box.addComponent<BoxCollider2D>();
        };
        save().setInt("totallives", 5);
    }
    // Runs past the 0.1 s after which flags accept a touch, then clears the trace so that a test
    // sees only the events it causes.
    void begin() {
        start();
        run(0.25);
        clearTrace();
    }
    /// The level reloaded after a death, with the ball found again.
    void dieAndReload() {
        gm().Die();
        run(1.85);
        // A failed assertion leaves this helper but not the test that called it, so later checks
        // there still run.
        ASSERT_EQ(loads(), Strings{"ilevel1"});
        run(0.25);
        clearTrace();
    }
    Collider2D& ballCollider() { return *ball().getComponent<CircleCollider2D>(); }
    // Hands the contact to every component of the named object, so the ball does not have to be
    // anywhere near it. Without a second argument the ball is the one touching.
    void touch(const char* name, Collider2D* with = nullptr) {
        Collider2D& other = with ? *with : ballCollider();
        for (auto& c : named(name).components())
            c->onTriggerEnter(other);
    }
    glm::vec3 ballAt() { return ball().transform().position(); }
};

TEST(Flags, ATouchIsTakenOnlyOnceTheFlagIsArmed) {
    Flags level;
    level.start();
    level.frame();
    // A value that shows whether an early touch was saved. It must not be, and arming without a
    // checkpoint then resets it to 0, so it is written again below.
    level.save().setInt("star", 4);
    level.touch("flag1"); // before 0.1 s
    level.touch("flag2");
    EXPECT_EQ(level.key("checkpointvalue"), 0);
    level.run(0.1);
    EXPECT_EQ(level.key("star"), 0) << "armed with no checkpoint: the stars start from 0";
    level.save().setInt("star", 4);
    level.clearTrace();
    level.touch("flag1");
    EXPECT_EQ(level.key("counterc1"), 4);
    EXPECT_EQ(level.key("checkpointvalue"), 1);
    EXPECT_EQ(level.sounds(), Strings{"checkpoint"});
    EXPECT_TRUE(level.shown("smilemouth"));
    // The count changes between the touches. If the second one were taken, "counterc1" would
    // become 6 and a second sound would be heard.
    level.save().setInt("star", 6);
    level.touch("flag1"); // disarmed
    EXPECT_EQ(level.key("counterc1"), 4);
    EXPECT_EQ(level.sounds(), Strings{"checkpoint"});
}

TEST(Flags, NothingButTheBallTouchesAFlagOrTheFinish) {
    Flags level;
    level.begin();
    Collider2D& box = *level.named("box").getComponent<Collider2D>();
    for (const char* name : {"flag1", "flag2", "finish"})
        level.touch(name, &box);
    // Longer than the finish needs to load the next level, so a wrongly accepted touch would have
    // shown by now.
    level.run(2.5);
    EXPECT_EQ(level.key("checkpointvalue"), 0);
    EXPECT_EQ(level.key("level1"), 0);
    EXPECT_EQ(level.loads(), Strings{});
}

// Each case starts from saved keys as a reload would find them. The saved 9 stars match no
// expected result, so they must be replaced by 0 or by the checkpoint's own count.
TEST(Flags, AReloadPutsTheBallBackAtTheLastCheckpointWithItsStars) {
    struct Case {
        int checkpoint;
        glm::vec3 ball;
        int stars;
        bool cc1, cc2;
        Strings sounds;
    };
    for (const Case& c : std::vector<Case>{{0, kStart, 0, false, false, {}},
                                           {1, kT1, 3, true, false, {"checkpoint"}},
                                           {2, kT2, 5, true, true, {"checkpoint"}}}) {
        SCOPED_TRACE(c.checkpoint);
        Flags level;
        for (auto [k, v] : std::vector<std::pair<const char*, int>>{
                 {"checkpointvalue", c.checkpoint}, {"counterc1", 3}, {"counterc2", 5}, {"star", 9}})
            level.save().setInt(k, v);
        level.start();
        // Still before the 0.1 s mark, so the ball has not been moved yet. The next step reaches
        // 0.15 s, by which time it has.
        level.run(0.05);
        EXPECT_EQ(level.ballAt(), kStart);
        level.run(0.1);
        EXPECT_EQ(level.ballAt(), c.ball);
        EXPECT_EQ(level.key("star"), c.stars);
        EXPECT_EQ(level.shown("cc1"), c.cc1) << "at checkpoint 2 the first marker stays as placed";
        EXPECT_EQ(level.shown("cc2"), c.cc2);
        EXPECT_EQ(level.sounds(), c.sounds);
        if (c.checkpoint) {
            // Three stars fill 3 * 0.0666 = 0.1998 of the bar and five fill 0.333.
            EXPECT_FLOAT_EQ(level.fill(), c.stars * 0.0666f) << "the bar is redrawn";
        }
    }
}

TEST(Flags, ADeathResumesAtTheCheckpointButRestartGoesBackToTheBeginning) {
    Flags level;
    level.begin();
    level.save().setInt("star", 3);
    level.touch("flag1");
    // Two more stars after the flag. The death loses them: the count goes back to the 3 saved at
    // the touch.
    level.save().setInt("star", 5);
    level.dieAndReload();
    EXPECT_EQ(level.ballAt(), kT1);
    EXPECT_EQ(level.key("star"), 3);
    EXPECT_TRUE(level.shown("cc1"));

    // A respawn does not disarm the flag: it saves the stars again.
    level.save().setInt("star", 4);
    level.touch("flag1");
    EXPECT_EQ(level.key("counterc1"), 4);

    // Unlike a death, a restart clears the checkpoint, so the same wait now ends at the start with
    // no stars and no marker.
    level.panel().restart();
    level.run(0.25);
    EXPECT_EQ(level.ballAt(), kStart);
    EXPECT_EQ(level.key("star"), 0);
    EXPECT_EQ(level.key("checkpointvalue"), 0);
    EXPECT_FALSE(level.shown("cc1"));
}

// The latest touch wins, not the highest flag: the value goes from 2 back to 1. The respawn then
// uses the 7 stars saved by the first flag, not the 6 of the second.
TEST(Flags, TouchingTheFirstFlagAfterTheSecondMakesItTheRespawnPoint) {
    Flags level;
    level.begin();
    level.save().setInt("star", 6);
    level.touch("flag2");
    EXPECT_EQ(level.key("checkpointvalue"), 2);
    EXPECT_EQ(level.key("counterc2"), 6);
    level.save().setInt("star", 7);
    level.touch("flag1");
    EXPECT_EQ(level.key("checkpointvalue"), 1);
    level.dieAndReload();
    EXPECT_EQ(level.ballAt(), kT1);
    EXPECT_EQ(level.key("star"), 7);
    EXPECT_FALSE(level.shown("cc2"));
}

TEST(Flags, AReachedFlagWavesOneFrameEveryTwentiethOfASecond) {
    Flags level;
    level.begin();
    level.touch("flag1");
    // Lists the numbers of all visible frames, so two shown at once would appear as "12" and none
    // as an empty entry.
    auto shownFrame = [&] {
        std::string s;
        for (int i = 1; i <= 5; ++i)
            if (level.shown(("flag1-f" + std::to_string(i)).c_str())) s += std::to_string(i);
        return s;
    };
    std::string seen;
    // Six steps of 0.05 s, starting from frame 1, so the first entry is already 2 and the row
    // wraps from 5 back to 1.
    for (int i = 0; i < 6; ++i) {
        level.run(0.05);
        seen += shownFrame() + " ";
    }
    EXPECT_EQ(seen, "2 3 4 5 1 2 ");
}

// The finish is touched twice at once and again half a second later, yet there is one sound and
// one set of saved keys. The key order is checked as well, with the finished level written first.
TEST(Flags, TheFinishCompletesTheLevelOnce) {
    Flags level;
    level.begin();
    level.touch("finish");
    level.touch("finish");
    level.run(0.5);
    level.touch("finish");
    EXPECT_EQ(level.sounds(), Strings{"complete"});
    EXPECT_EQ(level.events("save_write", "key"),
              (Strings{"level1", "counterc1", "counterc2", "checkpointvalue", "star"}));
    // Together with the 0.5 s above this makes 2.1 s after the first touch, by which time the next
    // level has been loaded.
    level.run(1.6);
    EXPECT_EQ(level.loads(), Strings{"ilevel2"});
}

TEST(forflag, TheRowCyclesEveryHalfSecondAfterKeepingItsSceneStateForATenth) {
    Runtime rt;
    SceneObject& row = rt.createObject("row");
    auto& f = row.addComponent<forflag>();
    Ref<SceneObject>* frames[] = {&f.o1, &f.o2, &f.o3, &f.o4, &f.o5};
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 5; ++i) {
        objects.push_back(&rt.createObject("o" + std::to_string(i + 1), &row));
        *frames[i] = objects.back();
    }
    auto state = [&] {
        std::string s;
        for (auto* o : objects)
            s += o->activeSelf() ? '1' : '0';
        return s;
    };
    // The state is noted before each block of six frames, so every entry is 0.1 s apart. The first
    // shows all five objects as placed, then one is visible at a time, and five steps of 0.1 s
    // make the half-second cycle.
    std::string seen;
    for (int i = 0; i < 7; ++i) {
        seen += state() + " ";
        for (int k = 0; k < 6; ++k)
            rt.runFrame(1.0 / 60.0);
    }
    EXPECT_EQ(seen, "11111 10000 01000 00100 00010 00001 10000 ");
}

} // namespace
