// The level manager: hearts, deaths, stars and completion, on a level scene built in code.
#include "../../support/LevelRig.hpp"

#include "game/player/LivesBallIcon.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::LevelRig;

namespace {

using Strings = std::vector<std::string>;

/// A level running with the ball found (past the manager's first 0.2 s).
struct Level : LevelRig {
    // Level name and attempts have to be in place before start(), because the labels are filled
    // from them. Running 0.25 s passes the ball lookup, and clearing the trace afterwards leaves a
    // test only the events it causes itself.
    explicit Level(std::string level = "level1", Strings names = {"menutesting", "ilevel1", "ilevel2"}) {
        levelnumber = std::move(level);
        save().setInt("totallives", 5);
        start(std::move(names));
        run(0.25);
        clearTrace();
    }
    // frozen() and free() are not opposites: a ball with only some of its values restored fails
    // both. Assert the state that is wanted rather than the negation of the other. The exact float
    // comparison works because 130 and 3000 have exact float values.
    bool frozen() { return cat().stopit == 0 && cat().movespeed1 == 0.0f && cat().m_JumpForce == 0.0f; }
    bool free() { return cat().stopit == 1 && cat().movespeed1 == 130.0f && cat().m_JumpForce == 3000.0f; }
};

TEST(GameManger, StartShowsTheLabelsAndGivesThreeHearts) {
    LevelRig rig;
    rig.levelnumber = "level7";
    rig.save().setInt("totallives", 4);
    // Starting from 0 proves that the 3 read below was written during the start and not left over.
    rig.save().setInt("life1", 0);
    rig.start();
    rig.frame();
    EXPECT_EQ(rig.named("levellabel").getComponent<UiText>()->text, "level7");
    EXPECT_EQ(rig.named("liveslabel").getComponent<UiText>()->text, "4");
    EXPECT_EQ(rig.key("life1"), 3);
    EXPECT_EQ(rig.gm().ballScript(), nullptr) << "the ball is looked up 0.2 s later";
    rig.run(0.2);
    EXPECT_EQ(rig.gm().ballScript(), &rig.cat());
}

TEST(GameManger, ReportsBeforeTheBallIsFoundDoNothing) {
    LevelRig rig;
    rig.save().setInt("totallives", 5);
    rig.start();
    rig.frame();
    // The stomp is reported in the air and the push on the ground, the states in which they count
    // once the ball is known. Only the missing ball can hold them back here.
    rig.cat().istouchingground = false;
    rig.gm().OnHitDestroy();
    rig.cat().istouchingground = true;
    rig.gm().OnZombiePush();
    rig.gm().Die();
    // Longer than the whole 1.8 s death sequence, so a step started by mistake would show by now.
    // The trace is not cleared in this test, which is why the first load of ilevel1 is still in
    // it.
    rig.run(2.5);
    EXPECT_EQ(rig.key("life1"), 3);
    EXPECT_EQ(rig.key("star"), 0);
    EXPECT_EQ(rig.key("totallives"), 5);
    EXPECT_TRUE(rig.shown("h1") && rig.shown("h2") && rig.shown("h3"));
    EXPECT_EQ(rig.sounds(), Strings{});
    EXPECT_EQ(rig.loads(), Strings{"ilevel1"});
    // Once found, the same report counts.
    rig.gm().Die();
    EXPECT_EQ(rig.key("life1"), 2);
}

TEST(GameManger, ThreeGroundPushesCostTwoHeartsAndThenTheBall) {
    Level level;
    // A hurt comes in two steps: the heart icon goes and the ball freezes at once, then life1
    // drops and the ball is released within 0.3 s. Until the release the icons are one ahead of
    // the counter.
    level.cat().istouchingground = true;

    level.gm().OnZombiePush();
    EXPECT_FALSE(level.shown("h3")) << "the heart goes at once";
    EXPECT_EQ(level.key("life1"), 3) << "the counter drops when the ball is released";
    EXPECT_TRUE(level.frozen());
    EXPECT_TRUE(level.shown("pushmouth"));
    level.run(0.3);
    EXPECT_EQ(level.key("life1"), 2);
    EXPECT_TRUE(level.free());

    level.gm().OnZombiePush();
    EXPECT_FALSE(level.shown("h2"));
    EXPECT_TRUE(level.shown("h1"));
    level.run(0.3);
    EXPECT_EQ(level.key("life1"), 1);
    EXPECT_TRUE(level.free());

    // With life1 at 1 the push takes the death path: the counter reaches 0 without the delay and
    // the ball stays frozen.
    level.gm().OnZombiePush();
    EXPECT_EQ(level.key("life1"), 0);
    EXPECT_FALSE(level.shown("h1"));
    EXPECT_TRUE(level.frozen());
    // The last push plays the death sound in place of the push sound, so three pushes make three
    // sounds, not four.
    EXPECT_EQ(level.sounds(), (Strings{"push", "push", "die"}));
    level.run(0.5);
    EXPECT_EQ(level.key("life1"), 0) << "the killing push starts no recovery";
}

TEST(GameManger, APushHurtsOnlyOnTheGroundUnlessItIsTheLastHeart) {
    enum Outcome { Nothing, Hurt, Killed };
    struct Case {
        const char* what;
        int hearts;
        bool onGround;
        bool withoutGroundTest; // OnZombiePush1
        Outcome outcome;
    };
    // The ground test protects the ball only while more than one heart is left. At life1 = 1 a
    // push kills even in the air, and OnZombiePush1 hurts in the air with three hearts as well.
    for (const Case& c : std::vector<Case>{
             {"airborne, three hearts", 3, false, false, Nothing},
             {"airborne, two hearts", 2, false, false, Nothing},
             {"airborne, last heart", 1, false, false, Killed},
             {"on the ground, last heart", 1, true, false, Killed},
             {"on the ground, two hearts", 2, true, false, Hurt},
             {"airborne, no ground test", 3, false, true, Hurt},
         }) {
        SCOPED_TRACE(c.what);
        Level level;
        // Writing the key does not redraw the icons. That is why the two-heart case with no effect
        // still expects h1, h2 and h3 all visible.
        level.save().setInt("life1", c.hearts);
        level.cat().istouchingground = c.onGround;
        if (c.withoutGroundTest)
            level.gm().OnZombiePush1();
        else
            level.gm().OnZombiePush();
        // Past the 0.3 s recovery but short of the 0.8 s step of the death sequence, so each
        // outcome has settled and no reload interferes.
        level.run(0.4);
        switch (c.outcome) {
        case Nothing:
            EXPECT_EQ(level.key("life1"), c.hearts);
            EXPECT_TRUE(level.shown("h1") && level.shown("h2") && level.shown("h3"));
            EXPECT_TRUE(level.free());
            EXPECT_EQ(level.sounds(), Strings{});
            break;
        case Hurt:
            EXPECT_EQ(level.key("life1"), c.hearts - 1);
            // The icon is chosen by the count before the hit: h3 when it was 3, h2 when it was 2.
            EXPECT_FALSE(level.shown(c.hearts == 3 ? "h3" : "h2"));
            EXPECT_TRUE(level.free());
            EXPECT_EQ(level.sounds(), Strings{"push"});
            break;
        case Killed:
            EXPECT_EQ(level.key("life1"), 0);
            EXPECT_TRUE(level.frozen());
            EXPECT_EQ(level.sounds(), Strings{"die"});
            break;
        }
    }
}

TEST(GameManger, DeathRunsItsSequenceOnceAndReloadsTheLevel) {
    Level level;
    // The second call must be swallowed, and so must the one made after the 0.8 s step. The proof
    // is one heart off life1 (3 to 2), one attempt off totallives (5 to 4) and a single death
    // sound.
    level.gm().Die();
    level.gm().Die();
    EXPECT_EQ(level.key("life1"), 2);
    // All three icons vanish although life1 has dropped by only one: a direct death empties the
    // display whatever the counter says.
    EXPECT_FALSE(level.shown("h1") || level.shown("h2") || level.shown("h3"));
    EXPECT_TRUE(level.frozen());
    auto& fade = *level.rt.findWithTag("fadecontroller")->getComponent<Animator>();
    level.run(0.2);
    EXPECT_FALSE(fade.getTrigger("fadeout"));
    level.run(0.15); // 0.3 s: the fade
    EXPECT_TRUE(fade.getTrigger("fadeout"));
    EXPECT_FALSE(level.named("camdisable").activeSelf());
    level.run(0.5); // 0.8 s: the view stops and the ball no longer collides
    EXPECT_TRUE(level.named("camdisable").activeSelf());
    EXPECT_FALSE(level.ball().getComponent<CircleCollider2D>()->enabled());
    // The attempt is paid here, in the middle of the sequence, and not when Die() is called.
    EXPECT_EQ(level.key("totallives"), 4);
    level.gm().Die();
    level.run(1.0); // 1.8 s: an interstitial (4 attempts left) and the reload
    EXPECT_EQ(level.key("totallives"), 4);
    EXPECT_EQ(level.sounds(), Strings{"die"});
    EXPECT_EQ(level.loads(), Strings{"ilevel1"});
    EXPECT_EQ(level.ads(), (Strings{"interstitial", "hide_banners"}));
}

TEST(GameManger, FiveDeathsAfterTheMenuEndInTheMenu) {
    Level level; // the menu left five attempts
    Strings ads;
    for (int death = 1; death <= 5; ++death) {
        SCOPED_TRACE(death);
        // The label is filled when a level starts, so it shows the attempts left before this
        // death: 5 on the first pass, 1 on the fifth.
        EXPECT_EQ(level.named("liveslabel").getComponent<UiText>()->text, std::to_string(6 - death));
        level.gm().Die();
        // Just past the 1.8 s reload step.
        level.run(1.85);
        for (auto& a : level.ads())
            ads.push_back(std::to_string(death) + ":" + a);
        // Without this the next pass would tag the same advertisements again. The 0.25 s that
        // follow let the reloaded manager find its ball, without which the next Die() would do
        // nothing.
        level.clearTrace();
        level.run(0.25);
    }
    EXPECT_EQ(level.key("totallives"), 0);
    EXPECT_EQ(level.rt.scene().name(), "menutesting");
    // Interstitials come at deaths 1 and 3, which leave 4 and 2 attempts. Deaths 2 and 4 leave odd
    // counts and show none, nor does death 5, which leaves 0 and leads to the menu.
    EXPECT_EQ(ads, (Strings{"1:interstitial", "1:hide_banners", "2:hide_banners", "3:interstitial",
                            "3:hide_banners", "4:hide_banners", "5:hide_banners"}));
}

TEST(GameManger, ALevelEnteredWithNoAttemptsLeftGoesToTheMenuOnItsFirstDeath) {
    Level level;
    level.save().setInt("totallives", 0);
    level.gm().Die();
    level.run(1.85);
    // The count is lowered without a floor, from 0 to -1, so the choice of the menu has to hold
    // for negative values and not just for zero.
    EXPECT_EQ(level.key("totallives"), -1);
    EXPECT_EQ(level.loads(), Strings{"menutesting"});
}

TEST(GameManger, AStompInTheAirSmilesAndAwardsAStarLater) {
    Level level;
    level.save().setInt("star", 4);
    level.cat().istouchingground = false;
    level.gm().OnHitDestroy();
    EXPECT_TRUE(level.shown("smilemouth"));
    // The two waits bracket the award, which falls between 0.25 and 0.35 s after the stomp, while
    // the smile is immediate.
    level.run(0.25);
    EXPECT_EQ(level.key("star"), 4);
    level.run(0.1);
    EXPECT_EQ(level.key("star"), 5);
    EXPECT_FLOAT_EQ(level.fill(), 5 * 0.0666f);
    // Reported once the ball is back on the ground: no smile and no star.
    level.run(1.0);
    // The second that has passed also lets the first smile disappear. Otherwise the check below
    // would see the old one.
    level.cat().istouchingground = true;
    level.gm().OnHitDestroy();
    EXPECT_FALSE(level.shown("smilemouth"));
    level.run(0.5);
    EXPECT_EQ(level.key("star"), 5);
}

TEST(GameManger, TheStarBarShowsAFifteenthOfTheStarsAndIsFullFromSixteen) {
    struct Case {
        int stars;
        float fill;
    };
    // Fifteen stars give 0.999, not quite a full bar; from 16 the fill is set to 1. Without that
    // cap 40 stars would give 2.664.
    Level level;
    for (auto [stars, fill] :
         std::vector<Case>{{0, 0.0f}, {1, 0.0666f}, {15, 15 * 0.0666f}, {16, 1.0f}, {40, 1.0f}}) {
        level.save().setInt("star", stars);
        level.gm().StarDisplayonly();
        EXPECT_FLOAT_EQ(level.fill(), fill) << stars;
    }
    // The five redraws above are silent, so the single star sound in the trace comes from this
    // call.
    level.gm().TotalStarDisplay();
    EXPECT_EQ(level.sounds(), Strings{"star"}) << "only the full redraw plays the star sound";
}

TEST(GameManger, CompletionWritesAtOnceAndLoadsTheNextLevelTwoSecondsLater) {
    Level level;
    for (auto [k, v] : std::vector<std::pair<const char*, int>>{
             {"star", 9}, {"counterc1", 3}, {"counterc2", 6}, {"checkpointvalue", 2}})
        level.save().setInt(k, v);
    // Writes made by the setup must not mix with the manager's own, whose order is compared next.
    level.clearTrace();
    level.gm().levelcomplete();
    // Everything is written before the fade starts, in this order.
    EXPECT_EQ(level.events("save_write", "key"),
              (Strings{"level1", "counterc1", "counterc2", "checkpointvalue", "star"}));
    for (const char* k : {"counterc1", "counterc2", "checkpointvalue", "star"})
        EXPECT_EQ(level.key(k), 0) << k;
    EXPECT_EQ(level.key("level1"), 1);
    // Finishing a level costs no attempt.
    EXPECT_EQ(level.key("totallives"), 5);
    EXPECT_TRUE(level.rt.findWithTag("fadecontroller")->getComponent<Animator>()->getTrigger("fadeout"));
    EXPECT_EQ(level.sounds(), Strings{"complete"});
    EXPECT_TRUE(level.free()) << "the ball is not frozen";
    // The two runs bracket the two-second mark: nothing is loaded at 1.95 s, and at 2.05 s the
    // next level is.
    level.run(1.95);
    EXPECT_EQ(level.loads(), Strings{});
    level.run(0.1);
    EXPECT_EQ(level.ads(), Strings{"interstitial"});
    EXPECT_EQ(level.loads(), Strings{"ilevel2"});
}

// The finish counts the level's stars up on the bar, from empty, within the first second; the
// keys are cleared at once all the same.
TEST(GameManger, CompletionCountsTheStarsUpOnTheBar) {
    struct Case {
        int stars;
        float end;
    };
    for (const Case& c : std::vector<Case>{{0, 0.0f}, {6, 6 * 0.0666f}, {20, 1.0f}}) {
        SCOPED_TRACE(c.stars);
        Level level;
        level.save().setInt("star", c.stars);
        // Fills the bar first, so that the 0 seen after completion comes from a reset.
        level.gm().StarDisplayonly();
        level.gm().levelcomplete();
        EXPECT_EQ(level.key("star"), 0);
        EXPECT_FLOAT_EQ(level.fill(), 0.0f) << "the count starts from empty";
        // Keeps a fill value only when it differs from the one before. Six stars give seven
        // values, counting the empty bar, so the first frame must still show 0. Twenty stars stop
        // at step 16 and give 17.
        std::vector<float> seen;
        for (int i = 0; i < 60; ++i) { // one second
            level.frame();
            if (seen.empty() || seen.back() != level.fill()) seen.push_back(level.fill());
        }
        // Capped before comparing, because sixteen steps of 0.0666 could come to 1.0656.
        EXPECT_FLOAT_EQ(std::min(level.fill(), 1.0f), c.end);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::min(c.stars, 16) + 1)) << "one step per star";
        // Together with the second above this passes the two-second load.
        level.run(1.1);
        EXPECT_EQ(level.loads(), Strings{"ilevel2"});
        EXPECT_EQ(level.sounds(), Strings{"complete"}) << "the count is silent";
    }
}

TEST(GameManger, CompletionLoadsTheSceneOfTheNextSceneTable) {
    struct Case {
        const char* level;
        const char* next; // "" when nothing is loaded
    };
    // hlevel36 is listed although no row expects it: level35 could go on to the next number and
    // must still lead to menusence.
    const Strings scenes{"menutesting", "ilevel1", "ilevel14", "clevel16", "hlevel36", "menusence"};
    for (auto [level, next] : std::vector<Case>{{"level13", "ilevel14"},
                                                {"level14", "menutesting"},
                                                {"level15", "clevel16"},
                                                {"level35", "menusence"},
                                                {"level36", ""},
                                                {"level47", "menusence"}}) {
        SCOPED_TRACE(level);
        Level run(level, scenes);
        run.gm().levelcomplete();
        run.run(2.1);
        // The level is marked as done even when, as for level36, no scene follows.
        EXPECT_EQ(run.key(level), 1);
        EXPECT_EQ(run.loads(), *next ? Strings{next} : Strings{});
        EXPECT_EQ(run.ads(), Strings{"interstitial"});
    }
}

TEST(GameManger, NextSceneTableRowByRow) {
    // Rebuilds the table from ranges, tested in ascending order, so 14 has to be caught before the
    // wider n <= 29. At the edges, 29 gives clevel30 and 30 gives hlevel31. 36 fits no branch and
    // stays empty.
    for (int n = 1; n <= 47; ++n) {
        std::string expected;
        if (n <= 13)
            expected = "ilevel" + std::to_string(n + 1);
        else if (n == 14)
            expected = "menutesting";
        else if (n <= 29)
            expected = "clevel" + std::to_string(n + 1);
        else if (n <= 34 || (n >= 37 && n <= 46))
            expected = "hlevel" + std::to_string(n + 1);
        else if (n == 35 || n == 47)
            expected = "menusence";
        EXPECT_EQ(GameManger::nextSceneAfter("level" + std::to_string(n)), expected) << n;
    }
    // Near misses: the name must match exactly, so a padded number, another case, a trailing space
    // or a scene name finds no row.
    for (const char* none : {"level36", "level0", "level48", "level01", "Level1", "level1 ", "ilevel1", ""})
        EXPECT_EQ(GameManger::nextSceneAfter(none), "") << none;
}

// The lives badge shows the chosen ball: "selection" codes map to skin slots as the ball's own.
TEST(LivesBallIcon, ShowsTheLookOfTheChosenBall) {
    // The codes are not slot numbers: 1, 3, 4 and 2 stand for slots one to four in that order.
    // Exactly one skin may be visible.
    struct Case {
        int selection;
        std::vector<bool> shown;
    };
    for (const Case& c : std::vector<Case>{{1, {true, false, false, false}},
                                           {3, {false, true, false, false}},
                                           {4, {false, false, true, false}},
                                           {2, {false, false, false, true}},
                                           {0, {true, false, false, false}}}) { // no choice: as placed
        SCOPED_TRACE(c.selection);
        LevelRig rig;
        // Has to be set before start() so that the badge is part of the scene when it comes up.
        // The order in which skins are added is the slot order.
        rig.extras = [](Scene& s) {
            SceneObject& icon = s.createObject("livesicon");
            auto& look = icon.addComponent<LivesBallIcon>();
            for (int i = 1; i <= 4; ++i) {
                SceneObject& skin = s.createObject("livesball" + std::to_string(i), &icon);
                // Only the first skin starts active, so any other choice must hide it as well as
                // show its own. With selection 0 this placement is what remains.
                skin.setActive(i == 1);
                look.skins.emplace_back(&skin);
            }
        };
        rig.save().setInt("selection", c.selection);
        rig.start();
        rig.frame();
        std::vector<bool> shown;
        for (int i = 1; i <= 4; ++i)
            shown.push_back(rig.shown(("livesball" + std::to_string(i)).c_str()));
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
