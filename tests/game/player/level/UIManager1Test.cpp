// The pause and sound panel.
#include "../../support/LevelRig.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::LevelRig;

namespace {

using Strings = std::vector<std::string>;

// A running level whose listener volume is set before start(), since the panel settles which sound
// buttons to show when it starts. The trace is cleared last, so advertisements and loads are those
// of the test alone.
struct Level : LevelRig {
    explicit Level(float volume = 1.0f) {
        save().setInt("totallives", 5);
        rt.system<AudioSystem>()->listener().setVolume(volume);
        start();
        run(0.25);
        clearTrace();
    }
    AudioListener& ear() { return rt.system<AudioSystem>()->listener(); }
};

TEST(UIManager1, StartHidesThePauseMenu) {
    Level level;
    EXPECT_FALSE(level.shown("onpausemenu"));
    EXPECT_TRUE(level.shown("onpause"));
}

TEST(UIManager1, PauseStopsTimeAndSoundAndResumeBringsThemBack) {
    Level level;
    // Time and sound are stopped by separate means, the time scale and the listener, so resuming
    // has to undo both.
    level.panel().pauseit();
    EXPECT_EQ(level.ads(), (Strings{"banner_top_left", "rectangle_bottom_left", "rectangle_bottom_right",
                                    "interstitial"}));
    EXPECT_TRUE(level.shown("onpausemenu"));
    EXPECT_FALSE(level.shown("onpause"));
    EXPECT_TRUE(level.ear().paused());
    EXPECT_EQ(level.rt.timeScale(), 0.0f);
    level.clearTrace();
    level.panel().resumit();
    EXPECT_EQ(level.ads(), Strings{"hide_banners"});
    EXPECT_FALSE(level.shown("onpausemenu"));
    EXPECT_TRUE(level.shown("onpause"));
    EXPECT_FALSE(level.ear().paused());
    EXPECT_EQ(level.rt.timeScale(), 1.0f);
}

TEST(UIManager1, APauseHoldsTheDeathSequenceWhereItStands) {
    Level level;
    level.gm().Die();
    level.run(0.5);
    level.panel().pauseit();
    // Ten seconds of frames at time scale 0 add nothing to the sequence. It stands at 0.5 s; the
    // 0.35 s after resuming bring it to 0.85 s, just past the 0.8 s step, and one more second
    // passes the reload at 1.8 s.
    level.run(10.0);
    EXPECT_EQ(level.key("totallives"), 5) << "the step at 0.8 s waits";
    EXPECT_EQ(level.loads(), Strings{});
    level.panel().resumit();
    level.run(0.35);
    EXPECT_EQ(level.key("totallives"), 4);
    EXPECT_EQ(level.loads(), Strings{});
    level.run(1.0);
    EXPECT_EQ(level.loads(), Strings{"ilevel1"});
}

TEST(UIManager1, LosingFocusPausesARunningLevelOnceAndAsksForNoAdvertisement) {
    Level level;
    level.rt.notifyFocus(false);
    EXPECT_EQ(level.rt.timeScale(), 0.0f);
    EXPECT_TRUE(level.shown("onpausemenu"));
    EXPECT_FALSE(level.shown("onpause"));
    EXPECT_TRUE(level.ear().paused());
    EXPECT_EQ(level.ads(), Strings{}) << "switching windows shows no advertisement";
    level.rt.notifyFocus(true);
    EXPECT_EQ(level.rt.timeScale(), 0.0f) << "the player resumes, not the focus";
    level.panel().pauseit();
    // The pause made by hand may ask for advertisements, so they are dropped before focus is lost
    // again.
    level.clearTrace();
    level.rt.notifyFocus(false);
    EXPECT_EQ(level.ads(), Strings{}) << "an already paused level is not paused again";
    // Pauses do not nest: one resume is enough after two losses of focus and a call to pauseit().
    level.panel().resumit();
    EXPECT_EQ(level.rt.timeScale(), 1.0f);
}

TEST(UIManager1, TheSoundToggleActsOnlyFromExactlyOffOrOn) {
    struct Case {
        float volume;
        bool sonAtStart, soffAtStart; // as the panel leaves them
        float afterMute, afterUnmute;
    };
    // The visible button offers the change: soff while the volume is 1, son while it is 0. At 0.5
    // neither state matches, so both buttons stay visible and both calls leave the volume alone.
    for (auto c : std::vector<Case>{{1.0f, false, true, 0.0f, 1.0f},
                                    {0.0f, true, false, 0.0f, 1.0f},
                                    {0.5f, true, true, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.volume);
        Level level(c.volume);
        EXPECT_EQ(level.shown("son"), c.sonAtStart);
        EXPECT_EQ(level.shown("soff"), c.soffAtStart);
        level.panel().soundmute();
        EXPECT_EQ(level.ear().volume(), c.afterMute);
        if (c.volume == 1.0f) {
            EXPECT_TRUE(level.shown("son"));
            EXPECT_FALSE(level.shown("soff"));
            level.panel().soundmute(); // already off: nothing
            EXPECT_EQ(level.ear().volume(), 0.0f);
        }
        // When the volume began at 0 the mute before this changed nothing, so this is the first
        // call with an effect.
        level.panel().soundunmute();
        EXPECT_EQ(level.ear().volume(), c.afterUnmute);
        if (c.volume != 0.5f) {
            EXPECT_FALSE(level.shown("son"));
            EXPECT_TRUE(level.shown("soff"));
            level.panel().soundunmute(); // already on: nothing
            EXPECT_EQ(level.ear().volume(), 1.0f);
        } else {
            EXPECT_TRUE(level.shown("son") && level.shown("soff")) << "left as the scene placed them";
        }
    }
}

TEST(UIManager1, MenuButtonLeavesForTheMenuWithTheListenerStillPaused) {
    Level level;
    level.panel().pauseit();
    level.clearTrace();
    level.panel().tomainmune();
    level.frame();
    EXPECT_EQ(level.ads(), Strings{"hide_banners"});
    EXPECT_EQ(level.rt.timeScale(), 1.0f);
    // Leaving restores the time scale but not the listener, so the menu is entered with sound
    // still paused.
    EXPECT_TRUE(level.ear().paused());
    EXPECT_EQ(level.loads(), Strings{"menutesting"});
}

TEST(UIManager1, RestartClearsTheRunOfThisLevelAndReloadsIt) {
    Level level;
    for (auto [k, v] : std::vector<std::pair<const char*, int>>{
             {"star", 5}, {"counterc1", 2}, {"counterc2", 5}, {"checkpointvalue", 2}, {"life1", 2}})
        level.save().setInt(k, v);
    // Paused first, so that the checks below show restart() undoing both the time scale and the
    // listener pause, unlike the menu button.
    level.panel().pauseit();
    level.panel().restart();
    for (const char* k : {"star", "counterc1", "counterc2", "checkpointvalue"})
        EXPECT_EQ(level.key(k), 0) << k;
    // A restart by hand costs no attempt, whereas a death does.
    EXPECT_EQ(level.key("totallives"), 5);
    EXPECT_FALSE(level.ear().paused());
    EXPECT_EQ(level.rt.timeScale(), 1.0f);
    // The load shows after this frame, while life1 returns to 3 only in the next one, when the
    // reloaded level starts. Between the two the key still holds the old run's value.
    level.frame();
    EXPECT_EQ(level.loads(), Strings{"ilevel1"});
    EXPECT_EQ(level.key("life1"), 2) << "not touched by the restart itself";
    level.frame();
    EXPECT_EQ(level.key("life1"), 3) << "set again by the reloaded level";
}

TEST(UIManager1, RestartOnDieReloadsWhileAttemptsAreLeft) {
    struct Case {
        int attempts;
        const char* loads;
    };
    // The attempts are judged as they stand: 1 still reloads the level, while 0 and -1 both lead
    // to the menu.
    for (auto [attempts, loads] :
         std::vector<Case>{{2, "ilevel1"}, {1, "ilevel1"}, {0, "menutesting"}, {-1, "menutesting"}}) {
        SCOPED_TRACE(attempts);
        Level level;
        level.save().setInt("checkpointvalue", 1);
        level.save().setInt("totallives", attempts);
        level.panel().RestartOnDie();
        level.frame();
        EXPECT_EQ(level.loads(), Strings{loads});
        EXPECT_EQ(level.ads(), Strings{"hide_banners"});
        // The checkpoint survives here, whereas restart() clears it.
        EXPECT_EQ(level.key("checkpointvalue"), 1);
    }
}

} // namespace
