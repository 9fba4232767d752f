// The patrolling enemy cubes: stomp or push at the start of a collision with the ball, turn markers,
// the defeat sequence, and the colour cube's count of stomps.
#include "../support/LevelRig.hpp"

#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/objects/ObjectsModule.hpp"
#include "game/objects/cubezombie4.hpp"
#include "game/objects/zombiemovement.hpp"
#include "game/objects/zombiscript1.hpp"

#include <gtest/gtest.h>

#include <ostream>

using namespace tw;
using tw::test::LevelRig;

namespace {

using Strings = std::vector<std::string>;

// Puts one enemy cube in a running level and hands it contacts directly, so each test fixes the
// moment, the ball's place and whether it is grounded. `EnemyLevel` builds the cube for a `Kind`,
// `meet` and `touchMarker` deliver the events, and the tests then advance time and read forces,
// sounds and saved counts. Contacts with the ball do nothing in the enemy's first second, so tests
// of stomps and pushes call `waitForBall` first.
enum class Kind { Sliding, Rolling, Colour };

std::ostream& operator<<(std::ostream& os, Kind k) {
    return os << (k == Kind::Sliding   ? "zombiemovement"
                  : k == Kind::Rolling ? "zombiscript1"
                                       : "cubezombie4");
}

const glm::vec4 kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1}, kOrange{1, 0.5f, 0, 1};

/// A level with one enemy cube at (2, 0) and the ball at the origin. Contacts and the ball's ground
/// flag are delivered by hand, so each case says exactly what the enemy sees.
struct EnemyLevel : LevelRig {
    // The `extras` callback reads this through `this`, so it has to be set before `start()`.
    Kind kind;
    explicit EnemyLevel(Kind k, int jumpcounter = 1) : kind(k) {
        registerObjects(rt);
        // Only stored here; the cube is made when the callback is run with the scene. It captures
        // `jumpcounter` by value but `this` by pointer, so the level object must not move.
        extras = [this, jumpcounter](Scene& s) {
            SceneObject& e = s.createObject("enemy");
            e.transform().setPosition({2, 0, 0});
            auto& body = e.addComponent<Rigidbody2D>();
            body.gravityScale = 0.0f;
            e.addComponent<PolygonCollider2D>().setPoints(
                {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
            e.addComponent<AudioSource>();
            e.addComponent<Animator>();
            e.addComponent<SpriteRenderer>().color = glm::vec4(1.0f);
            PatrolEnemy* enemy = nullptr;
            if (kind == Kind::Sliding) {
                auto& z = e.addComponent<zombiemovement>();
                SceneObject& blast = s.createObject("blast", &e);
                blast.setActive(false);
                z.blasteffect = &blast;
                enemy = &z;
            } else if (kind == Kind::Rolling) {
                enemy = &e.addComponent<zombiscript1>();
            } else {
                auto& c = e.addComponent<cubezombie4>();
                c.jumpcounter = jumpcounter;
                c.green = kGreen;
                c.blue = kBlue;
                c.yellow = kYellow;
                c.orange = kOrange;
                // Outside the cube, so that they can still be seen after its removal.
                auto blast = [&](const char* name) {
                    SceneObject& b = s.createObject(name);
                    b.setActive(false);
                    return Ref<SceneObject>(&b);
                };
                c.blasteffectsgreen = blast("green");
                c.blasteffectsred = blast("red");
                c.blasteffectsyellow = blast("yellow");
                c.blasteffectsblue = blast("blue");
                c.blasteffectsorange = blast("orange");
                enemy = &c;
            }
            enemy->mydes = {"sounds/defeat"};
            enemy->moveforce = 6.0f;
            enemy->orgzom = &e;
        };
        save().setInt("totallives", 5);
        start();
        // The first frame belongs to the set-up; clearing the trace after it keeps its sounds out
        // of the counts.
        frame();
        clearTrace();
    }

    // Looks the cube up afresh on each call and gives null once it has been removed, which is how
    // the tests see the removal. The accessors below dereference it unchecked, so they may be used
    // only while the cube exists; `cube()` also needs `Kind::Colour`.
    SceneObject* enemyObject() { return rt.scene().findByName("enemy"); }
    PatrolEnemy& enemy() { return *enemyObject()->getComponent<PatrolEnemy>(); }
    cubezombie4& cube() { return *enemyObject()->getComponent<cubezombie4>(); }
    Collider2D& collider() { return *enemyObject()->getComponent<PolygonCollider2D>(); }
    Animator& animator() { return *enemyObject()->getComponent<Animator>(); }
    Rigidbody2D& ballBody() { return *ball().getComponent<Rigidbody2D>(); }

    /// Past the enemy's first second: it knows the ball.
    void waitForBall() {
        run(1.05);
        clearTrace();
    }
    /// The ball's collider begins a collision with the enemy; returns the force the ball received.
    glm::vec2 meet(bool grounded, glm::vec2 ballAt = {0, 0}) {
        ball().transform().setPosition({ballAt.x, ballAt.y, 0});
        cat().istouchingground = grounded;
        // The pending force may already hold earlier contacts, so only the difference belongs to
        // this one.
        const glm::vec2 before = ballBody().pendingForce();
        enemy().onCollisionBegin(*ball().getComponent<CircleCollider2D>());
        return ballBody().pendingForce() - before;
    }
    /// Sounds of the enemy (the defeat) and of the manager (the push).
    int count(const char* clip) {
        int n = 0;
        for (const auto& s : sounds())
            n += s == clip;
        return n;
    }
    // Makes a new object with the tag and hands its trigger to the enemy at once, without waiting
    // for the physics to find an overlap.
    void touchMarker(const char* tag) {
        SceneObject& m = rt.scene().createObject(tag);
        m.setTag(tag);
        auto& c = m.addComponent<BoxCollider2D>();
        c.setTrigger(true);
        enemy().onTriggerEnter(c);
    }
};

// ---- stomps -----------------------------------------------------------------------------------

struct StompCase {
    Kind kind;
    glm::vec2 ballAt; // above the enemy, or level with its side
};

// GoogleTest finds this through the argument's namespace and uses it to name a failing case
// readably instead of by its raw bytes.
void PrintTo(const StompCase& c, std::ostream* os) {
    *os << c.kind << " ball at " << c.ballAt.x << "," << c.ballAt.y;
}

class Stomp : public ::testing::TestWithParam<StompCase> {};

// An airborne ball counts as a stomp even when level with the enemy's side: the cases at (1, 0)
// and (2, 1) expect the same bounce. Everything after is timed from the stomp, and the checks sit
// on both sides of each change: 0.4 and 0.55 s for the collider, 0.95 and 1.05 s for the removal.
TEST_P(Stomp, BouncesTheBallReportsOnceAndRemovesTheEnemyAfterASecond) {
    EnemyLevel level(GetParam().kind);
    level.waitForBall();
    EXPECT_EQ(level.meet(false, GetParam().ballAt), glm::vec2(0, 3550));
    EXPECT_FALSE(level.enemy().movingRight());
    EXPECT_FALSE(level.enemy().movingLeft());
    EXPECT_EQ(level.count("defeat"), 1);
    if (GetParam().kind == Kind::Sliding)
        EXPECT_TRUE(level.named("blast").activeSelf());
    else
        EXPECT_EQ(level.animator().getInteger("zstate"), 1);

    level.run(0.4); // the manager's star comes 0.3 s after the report: one report, one star
    EXPECT_EQ(level.key("star"), 1);
    EXPECT_TRUE(level.collider().enabled());
    level.run(0.15);
    EXPECT_FALSE(level.collider().enabled()) << "switched off 0.5 s after the stomp";
    level.run(0.4);
    ASSERT_NE(level.enemyObject(), nullptr);
    level.run(0.1);
    EXPECT_EQ(level.enemyObject(), nullptr) << "gone 1.0 s after the stomp";
    EXPECT_EQ(level.key("star"), 1);
    EXPECT_EQ(level.key("life1"), 3);
}

INSTANTIATE_TEST_SUITE_P(BothClasses, Stomp,
                         ::testing::Values(StompCase{Kind::Sliding, {2, 1}}, StompCase{Kind::Sliding, {1, 0}},
                                           StompCase{Kind::Rolling, {2, 1}},
                                           StompCase{Kind::Rolling, {1, 0}}));

// Each stomp starts its own defeat sequence, whose 0.5 s step flips the collider rather than
// switching it off. With stomps at 0 and 0.2 s it goes off at 0.5 and on again at 0.7, while the
// removal at 1.0 s belongs to the first sequence. The two stars come at 0.3 and 0.5 s.
TEST(Enemies, ASecondStompInvertsTheColliderAgainAndReportsAgain) {
    EnemyLevel level(Kind::Sliding);
    level.waitForBall();
    level.meet(false);
    level.run(0.2);
    EXPECT_EQ(level.meet(false), glm::vec2(0, 3550));
    EXPECT_EQ(level.count("defeat"), 2);
    level.run(0.35); // 0.55 s after the first
    EXPECT_FALSE(level.collider().enabled());
    level.run(0.2); // 0.75 s: the second sequence's inversion
    EXPECT_TRUE(level.collider().enabled());
    EXPECT_EQ(level.key("star"), 2) << "two reports";
    level.run(0.3); // 1.05 s: the first sequence removes the enemy
    EXPECT_EQ(level.enemyObject(), nullptr);
}

// ---- pushes -----------------------------------------------------------------------------------

struct PushCase {
    Kind kind;
    // The enemy is placed at x 2, so a ball at 0 is thrown left and one at 3 right; the sign of
    // the force's x follows from that.
    float ballX;
    glm::vec2 force;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.kind << " ball at x " << c.ballX;
}

class Push : public ::testing::TestWithParam<PushCase> {};

// The grounded flag alone makes this a push; the same contact with the ball in the air would be a
// stomp.
TEST_P(Push, ThrowsAGroundedBallAwayAndCostsAHeart) {
    EnemyLevel level(GetParam().kind);
    level.waitForBall();
    EXPECT_EQ(level.meet(true, {GetParam().ballX, 0}), GetParam().force);
    EXPECT_EQ(level.count("push"), 1) << "one OnZombiePush";
    EXPECT_EQ(level.count("defeat"), 0);
    EXPECT_TRUE(level.enemy().movingRight()) << "a push does not stop the patrol";
    level.run(0.35);
    EXPECT_EQ(level.key("life1"), 2);
    EXPECT_NE(level.enemyObject(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    AllClasses, Push,
    ::testing::Values(PushCase{Kind::Sliding, 0, {-4500, 1500}}, PushCase{Kind::Sliding, 3, {4500, 1500}},
                      PushCase{Kind::Rolling, 0, {-2700, 2300}}, PushCase{Kind::Rolling, 3, {2700, 2300}},
                      PushCase{Kind::Colour, 0, {-2700, 2300}}, PushCase{Kind::Colour, 3, {2700, 2300}}));

class Quiet : public ::testing::TestWithParam<Kind> {};

// The push direction comes from the side the ball is on. With both at x 2 there is no side, so
// there is no force, no sound and no lost heart.
TEST_P(Quiet, AGroundedBallAtExactlyTheEnemysXGetsNothing) {
    EnemyLevel level(GetParam());
    level.waitForBall();
    EXPECT_EQ(level.meet(true, {2, 0.5f}), glm::vec2(0));
    level.run(0.5);
    EXPECT_EQ(level.sounds(), Strings{});
    EXPECT_EQ(level.key("life1"), 3);
}

// At 0.9 s the enemy does not yet know the ball, so neither an airborne nor a grounded contact
// counts. The further 1.5 s pass both the one-second mark and the full second a defeat takes, to
// show that nothing was merely put off.
TEST_P(Quiet, ContactsInTheFirstSecondDoNothing) {
    EnemyLevel level(GetParam());
    level.run(0.9);
    EXPECT_EQ(level.meet(false), glm::vec2(0));
    EXPECT_EQ(level.meet(true), glm::vec2(0));
    level.run(1.5);
    EXPECT_EQ(level.sounds(), Strings{});
    EXPECT_NE(level.enemyObject(), nullptr);
    EXPECT_EQ(level.key("life1"), 3);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, Quiet, ::testing::Values(Kind::Sliding, Kind::Rolling, Kind::Colour));

// ---- patrol and markers -----------------------------------------------------------------------

TEST(Enemies, TheSlidingCubePatrolsFromItsFirstStepTheRollingOneOnlyOnceItKnowsTheBall) {
    EnemyLevel sliding(Kind::Sliding);
    sliding.run(0.05);
    EXPECT_GT(sliding.enemyObject()->getComponent<Rigidbody2D>()->pendingForce().x, 0.0f);

    EnemyLevel rolling(Kind::Rolling);
    rolling.run(0.9);
    Rigidbody2D& body = *rolling.enemyObject()->getComponent<Rigidbody2D>();
    EXPECT_EQ(body.pendingForce(), glm::vec2(0));
    EXPECT_EQ(rolling.enemyObject()->transform().angleZ(), 0.0f);
    rolling.run(0.2);
    // One pass per frame at 60 frames a second: 6 a pass, and -0.9 degrees a pass (rolling right).
    const float passes = body.pendingForce().x / 6.0f;
    // Of the 1.1 s run so far, about 0.1 s, or 6 frames, lies past the one-second mark; asking for
    // 5 leaves room for the frame on which it falls. Six passes make a force of 36 and an angle of
    // -5.4 degrees.
    EXPECT_GE(passes, 5.0f);
    EXPECT_NEAR(rolling.enemyObject()->transform().angleZ(), -0.9f * passes, 1e-2f);
    rolling.touchMarker("r");
    const float angle = rolling.enemyObject()->transform().angleZ();
    rolling.frame();
    EXPECT_NEAR(rolling.enemyObject()->transform().angleZ(), angle + 0.9f, 1e-2f) << "rolls back to the left";
}

struct MarkerCase {
    const char* start; // "" (as placed: moving right), or a marker passed first
    const char* marker;
    bool right, left;
    float aspeed;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << "after \"" << c.start << "\" meets \"" << c.marker << '"';
}

class Markers : public ::testing::TestWithParam<MarkerCase> {};

// No `waitForBall` is needed: the sliding cube patrols and takes markers from the start. An `r`
// marker sends it left and an `l` marker right, whichever way it was going, so an `l` met while
// moving right changes nothing.
TEST_P(Markers, TurnTheEnemyAtOnce) {
    const MarkerCase& c = GetParam();
    EnemyLevel level(Kind::Sliding);
    if (*c.start) level.touchMarker(c.start);
    level.touchMarker(c.marker);
    EXPECT_EQ(level.enemy().movingRight(), c.right);
    EXPECT_EQ(level.enemy().movingLeft(), c.left);
    EXPECT_EQ(level.animator().getFloat("aspeed"), c.aspeed);
    // The next steps' force points the new way.
    Rigidbody2D& body = *level.enemyObject()->getComponent<Rigidbody2D>();
    // Force from before the turn is still in the sum; subtracting it leaves what the new direction
    // added.
    const glm::vec2 before = body.pendingForce();
    level.run(0.1);
    const glm::vec2 added = body.pendingForce() - before;
    EXPECT_EQ(added.y, 0.0f);
    EXPECT_GT(c.right ? added.x : -added.x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sliding, Markers,
                         ::testing::Values(MarkerCase{"r", "l", true, false, 1.0f}, // moving left: turns
                                           MarkerCase{"", "l", true, false, 1.0f},  // moving right: stays
                                           MarkerCase{"", "r", false, true, -1.0f}, // turns left
                                           MarkerCase{"", "timercircle", true, false, 1.0f})); // ignored

TEST(Enemies, ATimerCircleDefeatsTheRollingCubeWhichKeepsRollingUntilRemoved) {
    EnemyLevel level(Kind::Rolling);
    level.waitForBall();
    // The manager gives its star only for a ball in the air, so the star count below depends on
    // this flag.
    level.cat().istouchingground = false;
    level.touchMarker("timercircle");
    EXPECT_EQ(level.animator().getInteger("zstate"), 1);
    EXPECT_EQ(level.count("defeat"), 1);
    // Unlike a stomp, this defeat leaves the direction flags alone, so the patrol force keeps
    // growing until the removal.
    EXPECT_TRUE(level.enemy().movingRight());
    Rigidbody2D& body = *level.enemyObject()->getComponent<Rigidbody2D>();
    const float before = body.pendingForce().x;
    level.run(0.6);
    EXPECT_GT(body.pendingForce().x, before) << "still rolling";
    EXPECT_FALSE(level.collider().enabled());
    EXPECT_EQ(level.key("star"), 1) << "the report came from the defeat sequence";
    level.run(0.45);
    EXPECT_EQ(level.enemyObject(), nullptr);
}

// `destroy` runs the same timed removal as a stomp but skips what the contact adds: the blast
// stays hidden and the patrol goes on.
TEST(Enemies, DestroyDefeatsTheSlidingCubeWithoutStoppingIt) {
    EnemyLevel level(Kind::Sliding);
    level.waitForBall();
    level.enemyObject()->getComponent<zombiemovement>()->destroy();
    EXPECT_EQ(level.count("defeat"), 1);
    EXPECT_TRUE(level.enemy().movingRight());
    EXPECT_FALSE(level.named("blast").activeSelf());
    level.run(1.05);
    EXPECT_EQ(level.enemyObject(), nullptr);
}

// The bounce, the push and the timed removal belong to the enemy itself and must not depend on the
// manager. The second contact is a push by an enemy already being defeated, and its force is still
// the full one.
TEST(Enemies, WithoutALevelManagerTheDefeatStillRunsItsCourse) {
    EnemyLevel level(Kind::Sliding);
    level.waitForBall();
    level.rt.removeObject(*level.rt.scene().findWithTag("GameManger"));
    level.frame();
    EXPECT_EQ(level.meet(false), glm::vec2(0, 3550));
    EXPECT_EQ(level.meet(true, {0, 0}), glm::vec2(-4500, 1500));
    level.run(1.05);
    EXPECT_EQ(level.enemyObject(), nullptr);
}

// ---- the colour cube --------------------------------------------------------------------------

struct CubeCase {
    int jumpcounter;
    std::vector<glm::vec4> colours; // after each stomp
    const char* blast;
};

void PrintTo(const CubeCase& c, std::ostream* os) {
    *os << "jumpcounter " << c.jumpcounter;
}

class ColourCube : public ::testing::TestWithParam<CubeCase> {};

// `jumpcounter` is the number of stomps that defeats the cube. Those before the last bounce the
// ball, play the sound and recolour; the last also hides the sprite, stops the patrol, shows one
// blast and adds 2 stars at once, with the manager's star following 0.3 s later.
TEST_P(ColourCube, RecoloursPerStompAndBurstsAtTheLastWithTwoExtraStars) {
    const CubeCase& c = GetParam();
    EnemyLevel level(Kind::Colour, c.jumpcounter);
    level.waitForBall();
    SpriteRenderer& sprite = *level.enemyObject()->getComponent<SpriteRenderer>();
    for (int i = 0; i < c.jumpcounter; ++i) {
        SCOPED_TRACE("stomp " + std::to_string(i + 1));
        EXPECT_EQ(level.meet(false), glm::vec2(0, 3700));
        EXPECT_EQ(level.cube().counter, i + 1);
        EXPECT_EQ(sprite.color, c.colours[static_cast<std::size_t>(i)]);
        if (i + 1 < c.jumpcounter) {
            EXPECT_TRUE(level.enemy().movingRight()) << "keeps patrolling";
            EXPECT_TRUE(sprite.enabled());
            // 0.5 s is longer than the manager's 0.3 s delay, so a report sent too early would
            // show up as a star.
            level.run(0.5);
            EXPECT_EQ(level.key("star"), 0) << "no reward before the defeat";
        }
    }
    EXPECT_EQ(level.key("star"), 2) << "the cube's own 2 stars come at once";
    EXPECT_FALSE(level.enemy().movingRight());
    EXPECT_FALSE(sprite.enabled());
    for (const char* b : {"green", "red", "yellow", "blue", "orange"})
        EXPECT_EQ(level.named(b).activeSelf(), std::string(b) == c.blast) << b;
    EXPECT_EQ(level.count("defeat"), c.jumpcounter);
    level.run(0.4);
    EXPECT_EQ(level.key("star"), 3) << "and the manager's one for the stomp";
    level.run(0.2);
    EXPECT_FALSE(level.collider().enabled());
    level.run(0.45);
    EXPECT_EQ(level.enemyObject(), nullptr);
}

// The fifth stomp brings no new colour: the cube stays orange from the fourth on.
INSTANTIATE_TEST_SUITE_P(
    Counts, ColourCube,
    ::testing::Values(CubeCase{1, {kGreen}, "green"}, CubeCase{3, {kGreen, kBlue, kYellow}, "yellow"},
                      CubeCase{5, {kGreen, kBlue, kYellow, kOrange, kOrange}, "orange"}));

// The late stomp raises the counter to 2 and recolours the cube at once, but its final block waits
// until the first sequence removes the object at 1.0 s. The first stomp's 2 stars and the
// manager's 1 make 3 by 0.5 s; the removal adds 2, making 5; the second report adds the sixth
// about 0.3 s later, before the check at 1.4 s.
TEST(ColourCube, AStompAfterTheDefeatingOneRunsTheNextFinalBlockAfterTheRemoval) {
    EnemyLevel level(Kind::Colour, 1);
    level.waitForBall();
    level.meet(false);
    level.run(0.2);
    EXPECT_EQ(level.meet(false), glm::vec2(0, 3700)) << "the collider is still on";
    EXPECT_EQ(level.cube().counter, 2);
    EXPECT_EQ(level.enemyObject()->getComponent<SpriteRenderer>()->color, kBlue);
    level.run(0.3);
    EXPECT_EQ(level.key("star"), 3);
    EXPECT_FALSE(level.named("red").activeSelf());
    level.run(0.55); // 1.05 s after the first stomp: removed, and the second row ran as it went
    EXPECT_EQ(level.enemyObject(), nullptr);
    EXPECT_TRUE(level.named("red").activeSelf());
    EXPECT_EQ(level.key("star"), 5);
    level.run(0.35);
    EXPECT_EQ(level.key("star"), 6) << "a second report to the manager";
}

// One stomp of three leaves the cube green and patrolling, and `destroy` then ends it early. It
// stops and is removed on the usual timing, but the final block with its 2 stars and hidden sprite
// does not run.
TEST(ColourCube, DestroyStopsItWithoutStarsAndLeavesTheSpriteShown) {
    EnemyLevel level(Kind::Colour, 3);
    level.waitForBall();
    level.meet(false);
    level.cat().istouchingground = true; // no reward from the manager either
    level.cube().destroy();
    EXPECT_EQ(level.animator().getInteger("zstate"), 1) << "2, then 1 at the sequence's first step";
    EXPECT_FALSE(level.enemy().movingRight());
    SpriteRenderer& sprite = *level.enemyObject()->getComponent<SpriteRenderer>();
    EXPECT_TRUE(sprite.enabled());
    EXPECT_EQ(sprite.color, kGreen);
    level.run(1.05);
    EXPECT_EQ(level.enemyObject(), nullptr);
    EXPECT_EQ(level.key("star"), 0);
}

} // namespace
