// Paths and their shared cursor, path followers, the zone that starts them and the carrying platform.
#include "ObjectRig.hpp"

#include "game/objects/FollowPath.hpp"
#include "game/objects/MovementPath.hpp"
#include "game/objects/pathactive.hpp"
#include "game/objects/playerparent.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::ObjectRig;

namespace {

using Strings = std::vector<std::string>;

/// Points A, B, C ... at x = 0, 1, 2 ... (y 0) in a path object "path".
struct Paths : ObjectRig {
    // With 0 points the path object exists but its sequence stays empty, which is a different case
    // from a follower with no path at all. Physics is off unless asked for, so most tests call the
    // contact methods by hand.
    explicit Paths(int points = 3, PathTypes type = PathTypes::linear, bool physics = false)
        : ObjectRig(physics) {
        auto& p = place("path", {0, 0}).addComponent<MovementPath>();
        p.PathType = type;
        for (int i = 0; i < points; ++i)
            p.PathSequence.emplace_back(&place(std::string(1, char('A' + i)).c_str(), {float(i), 0}));
    }
    MovementPath& path() { return *rt.scene().findByName("path")->getComponent<MovementPath>(); }
    // The default place lies away from the points, so the jump to the first one can be seen. Path
    // and enabled state are set before any frame runs, because the follower reads its path during
    // set-up, in the first frame in which it is enabled.
    FollowPath& follower(const char* name, glm::vec2 at = {-5, -5}, bool enabled = true) {
        SceneObject& o = place(name, at);
        auto& f = o.addComponent<FollowPath>();
        f.MyPath = &path();
        f.setEnabled(enabled);
        return f;
    }
    glm::vec2 at(const char* name) { return rt.scene().findByName(name)->transform().position2D(); }
    // Each line becomes its text, "@" and the object it concerns, with "error: " in front for
    // errors, so one comparison checks wording, severity, source and order.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& l : rt.log().lines())
            out.push_back((l.level == LogLevel::Error ? "error: " : "") + l.text + " @" + l.context);
        return out;
    }
};

// Advances a new iterator n times and writes one letter per advance: the point's name, "?" for a
// missing point, or "-" when advance() reports that there is nothing to hand out.
std::string visits(MovementPath& path, int n) {
    auto it = path.GetNextPathPoint();
    std::string out;
    for (int i = 0; i < n; ++i)
        out += it.advance() ? (it.current() ? it.current()->name() : "?") : "-";
    return out;
}

struct OrderCase {
    PathTypes type;
    int direction;
    int points;
    std::string order;
};

class Order : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Order, TheIteratorHandsOutThePointsInPathOrder) {
    Paths level(GetParam().points, GetParam().type);
    level.path().movementDirection = GetParam().direction;
    EXPECT_EQ(visits(level.path(), 9), GetParam().order);
}

// The first advance hands out the point under the cursor without moving it, so every path with
// points starts at A. A linear path turns round at its ends, which is why starting direction -1
// gives the same order as 1: at A it can only turn. A loop wraps instead, so -1 goes from A (index
// 0) to C (index 2). A single point is handed out again and again.
INSTANTIATE_TEST_SUITE_P(Types, Order,
                         ::testing::Values(OrderCase{PathTypes::linear, 1, 3, "ABCBABCBA"},
                                           OrderCase{PathTypes::linear, -1, 3, "ABCBABCBA"},
                                           OrderCase{PathTypes::loop, 1, 3, "ABCABCABC"},
                                           OrderCase{PathTypes::loop, -1, 3, "ACBACBACB"},
                                           OrderCase{PathTypes::linear, 1, 1, "AAAAAAAAA"},
                                           OrderCase{PathTypes::loop, 1, 2, "ABABABABA"},
                                           OrderCase{PathTypes::linear, 1, 0, "---------"}));

TEST(Paths, IteratorsOfOnePathShareItsCursor) {
    Paths level(3, PathTypes::loop);
    auto first = level.path().GetNextPathPoint();
    auto second = level.path().GetNextPathPoint();
    first.advance();  // A (index 0)
    second.advance(); // A: a first advance does not move the cursor
    first.advance();  // B
    second.advance(); // C
    first.advance();  // A
    // The cursor is shared, but each iterator keeps the point it was last given: second still
    // holds C after first has wrapped the cursor to 0.
    EXPECT_EQ(second.current()->name(), "C");
    EXPECT_EQ(first.current()->name(), "A");
    EXPECT_EQ(level.path().movingTo, 0);
}

TEST(Paths, DrawnAsLinesBetweenNeighboursAndClosedForALoop) {
    Paths linear(3);
    EXPECT_EQ(linear.path().pathLines().size(), 2u);
    Paths loop(3, PathTypes::loop);
    auto lines = loop.path().pathLines();
    ASSERT_EQ(lines.size(), 3u);
    // The closing line comes last and runs from the first point to the last, A (0, 0) to C (2, 0).
    // A loop of one point has no neighbour to join, so it gives no line.
    EXPECT_EQ(lines[2].first, glm::vec2(0, 0));
    EXPECT_EQ(lines[2].second, glm::vec2(2, 0));
    Paths single(1, PathTypes::loop);
    EXPECT_TRUE(single.path().pathLines().empty());
}

// ---- followers ----------------------------------------------------------------------------------

TEST(FollowPath, JumpsToTheFirstPointMovesAtItsSpeedAndTravelsBackAndForth) {
    // A frame of 1/60 s is shorter than the 0.02 s step, so the first frame does the set-up and
    // its jump but no movement. From then on each runFrame(0.02) makes one step.
    Paths level;
    FollowPath& f = level.follower("platform");
    f.Speed = 5.0f; // 0.1 a step of 0.02 s
    level.frame();
    EXPECT_EQ(level.at("platform"), glm::vec2(0, 0));
    EXPECT_EQ(level.logLines(), (Strings{"none @platform", "A @platform"}));
    level.rt.runFrame(0.02); // standing on A: the first step hands out B
    EXPECT_EQ(level.at("platform").x, 0.0f);
    EXPECT_EQ(f.currentPoint()->name(), "B");
    level.rt.runFrame(0.02);
    EXPECT_NEAR(level.at("platform").x, 0.1f, 1e-5f) << "the move toward B starts with the next step";
    std::string seen;
    // 200 steps of 0.1 cover about 20 units on a path 2 long, enough for several trips there and
    // back. The bounds leave a little room for float error.
    for (int step = 0; step < 200; ++step) {
        level.rt.runFrame(0.02);
        const std::string point = f.currentPoint()->name();
        // A letter is added only when the target changes, so the many steps toward one point count
        // once.
        if (seen.empty() || seen.back() != point[0]) seen += point;
        EXPECT_GE(level.at("platform").x, -1e-4f);
        EXPECT_LE(level.at("platform").x, 2.0001f);
    }
    EXPECT_EQ(seen.substr(0, 7), "BCBABCB");
}

TEST(FollowPath, AOnePointPathHoldsTheFollowerOnIt) {
    Paths level(1);
    // Moved before the first frame, since set-up is what puts the follower on the point. The z of
    // 1 shows that the whole position is taken over, not just x and y.
    level.rt.scene().findByName("A")->transform().setPosition({4, 2, 1});
    level.follower("platform");
    level.run(1.0);
    EXPECT_EQ(level.rt.scene().findByName("platform")->transform().position(), glm::vec3(4, 2, 1));
}

TEST(FollowPath, AnEmptyPathOrNoneIsLoggedAndTheFollowerStaysWhereItWasPlaced) {
    Paths level(0);
    level.follower("empty", {3, 3});
    FollowPath& lost = level.follower("lost", {6, 6});
    // Cleared before the first frame, so set-up finds no path and logs just the error, without the
    // "none" lines that the empty path gives.
    lost.MyPath.reset();
    // Half a second covers many steps, and the exact list below shows that the errors are not
    // repeated in each of them.
    level.run(0.5);
    EXPECT_EQ(level.at("empty"), glm::vec2(3, 3));
    EXPECT_EQ(level.at("lost"), glm::vec2(6, 6));
    EXPECT_EQ(level.logLines(),
              (Strings{"none @empty", "none @empty", "error: A path must have points in it to follow @empty",
                       "error: Movement Path cannot be null, I must have a path to follow. @lost"}));
}

TEST(FollowPath, WithNoToleranceTheFollowerReachesItsFirstPointAndNeverAdvances) {
    Paths level;
    FollowPath& f = level.follower("platform");
    // The follower stands exactly on A, at distance 0, and still does not advance: the distance
    // has to be strictly below the tolerance, and 0 is not below 0.
    f.MaxDistanceToGoal = 0.0f;
    level.run(2.0);
    EXPECT_EQ(level.at("platform"), glm::vec2(0, 0));
    EXPECT_EQ(f.currentPoint()->name(), "A");
    EXPECT_EQ(level.path().movingTo, 0);
}

TEST(FollowPath, LerpCoversItsRateOfWhatIsLeftEachStepAndAdvancesWithinTheTolerance) {
    Paths level(2);
    level.rt.scene().findByName("B")->transform().setPosition({10, 0, 0});
    FollowPath& f = level.follower("platform");
    f.Type = MovementType::LerpTowards;
    level.rt.runFrame(0.02); // set-up on A, and the first step hands out B
    level.rt.runFrame(0.02);
    float x = level.at("platform").x;
    EXPECT_NEAR(x, 0.2f, 1e-4f) << "2 % of 10";
    // Starts at 1 because the step that gave x = 0.2 is already made.
    int steps = 1;
    // What is left shrinks by 2 % a step and never reaches zero, so the tolerance is what ends the
    // approach. The limit of 1000 keeps a follower that fails to advance from hanging the test.
    while (f.currentPoint()->name() == "B" && steps < 1000) {
        level.rt.runFrame(0.02);
        const float next = level.at("platform").x;
        EXPECT_NEAR(next - x, (10.0f - x) * 0.02f, 1e-3f);
        x = next;
        ++steps;
    }
    EXPECT_GT(x, 9.9f) << "advanced once within 0.1";
    EXPECT_LT(x, 9.902f);
    EXPECT_EQ(f.currentPoint()->name(), "A");
    // After 227 steps about 0.1019 is left, still too far; after 228 it is about 0.0999, so x ends
    // just above 9.9.
    EXPECT_EQ(steps, 228); // 10 × 0.98^n < 0.1
}

TEST(FollowPath, TwoFollowersOnOnePathSkipThePointsTheOtherConsumed) {
    Paths level(3, PathTypes::loop);
    FollowPath& a = level.follower("a");
    FollowPath& b = level.follower("b");
    level.frame();
    // Both set up on A (movingTo 0). Both reach A at once in the first step: the cursor moves twice.
    level.rt.runFrame(0.02);
    // Follower a steps first and takes index 1, B; b then moves the same cursor on to index 2 and
    // gets C, without B ever being its target.
    EXPECT_EQ(level.path().movingTo, 2);
    EXPECT_EQ(a.currentPoint()->name(), "B");
    EXPECT_EQ(b.currentPoint()->name(), "C");
}

TEST(FollowPath, ADisabledFollowerWaitsForTheBallToEnterItsZone) {
    Paths level;
    // A is moved away from both the zone and the platform, so the later jump to (5, 0) can only
    // come from the path.
    level.rt.scene().findByName("A")->transform().setPosition({5, 0, 0});
    FollowPath& f = level.follower("platform", {-3, 0}, false);
    auto& zone = level.place("zone", {0, 0}).addComponent<pathactive>();
    zone.fp = &f;
    level.run(1.0);
    EXPECT_EQ(level.at("platform"), glm::vec2(-3, 0));
    // There is no physics in this rig, so the trigger call stands for the object entering; the
    // zone goes by its tag.
    zone.onTriggerEnter(level.tagged("box"));
    level.frame();
    EXPECT_FALSE(f.enabled()) << "only the ball starts it";
    zone.onTriggerEnter(level.tagged("p"));
    EXPECT_TRUE(f.enabled());
    level.frame();
    EXPECT_EQ(level.at("platform"), glm::vec2(5, 0)) << "set-up, and the jump, when first enabled";
}

// ---- the carrying platform ----------------------------------------------------------------------

TEST(PlayerParent, TheBallBecomesTheChildWhileTouchingKeepingItsWorldPosition) {
    ObjectRig level;
    SceneObject& platform = level.place("platform", {3, 1});
    // The tilt makes the position checks stricter: the ball's place relative to the platform has
    // to be worked out through the rotation as well as the offset.
    platform.transform().setAngleZ(30.0f);
    auto& carrier = platform.addComponent<playerparent>();
    Collider2D& ball = level.tagged("p", {4, 2});
    SceneObject& b = ball.object();
    carrier.onCollisionBegin(ball);
    EXPECT_EQ(b.parent(), nullptr) << "the ball is found one second after the start";
    level.run(1.05);
    EXPECT_EQ(carrier.p.get(), &b);
    carrier.onCollisionBegin(level.tagged("box"));
    EXPECT_EQ(b.parent(), nullptr);
    carrier.onCollisionBegin(ball);
    EXPECT_EQ(b.parent(), &platform);
    EXPECT_NEAR(b.transform().position().x, 4.0f, 1e-5f);
    // The platform moves by 3 in x, which takes its child from 4 to 7. Once the contact ends the
    // ball must stay at 7 and not fall back to 4.
    platform.transform().setPosition({6, 1, 0});
    EXPECT_NEAR(b.transform().position().x, 7.0f, 1e-5f) << "rides along";
    carrier.onCollisionEnd(ball);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_NEAR(b.transform().position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(b.transform().position().y, 2.0f, 1e-5f);
}

// Real contacts: the ball drops onto a platform that moves along a path, rides it, and rolls off.
TEST(PlayerParent, TheBallRidesAMovingPlatformAndKeepsItsPlaceWhenItRollsOff) {
    Paths level(2, PathTypes::linear, true);
    // A distant end point keeps the platform moving in one direction for the whole test.
    level.rt.scene().findByName("B")->transform().setPosition({20, 0, 0});
    FollowPath& f = level.follower("platform", {0, 0});
    SceneObject& platform = f.object();
    // Kinematic, so the path alone moves the platform; gravity and the ball's weight do not.
    platform.addComponent<Rigidbody2D>().bodyType = BodyType2D::Kinematic;
    platform.addComponent<BoxCollider2D>().setSize({3, 0.5f});
    platform.addComponent<playerparent>();
    // High enough to land after the platform has found it (1 s).
    SceneObject& ball = level.place("ball", {1.2f, 8}, "p");
    ball.addComponent<Rigidbody2D>();
    ball.addComponent<CircleCollider2D>().setRadius(0.5f);
    level.run(1.8);
    ASSERT_EQ(ball.parent(), &platform);
    // Measured once the ball has landed and been adopted; a second later the gap may differ by at
    // most 0.1, while the platform itself has moved on.
    const float offset = ball.transform().position().x - platform.transform().position().x;
    level.run(1.0);
    EXPECT_GT(platform.transform().position().x, 2.5f);
    EXPECT_NEAR(ball.transform().position().x - platform.transform().position().x, offset, 0.1f)
        << "carried along";
    // Push it off the end: when the contact ends it is back at the root where it was.
    ball.getComponent<Rigidbody2D>()->setVelocity({8, 2});
    // Stops at the frame in which the contact ends and the parent is dropped, so the position
    // below is the one at release. After 60 frames it gives up and the next check fails.
    for (int i = 0; i < 60 && ball.parent(); ++i)
        level.frame();
    EXPECT_EQ(ball.parent(), nullptr);
    const glm::vec2 left = ball.transform().position2D();
    EXPECT_GT(left.x, platform.transform().position().x);
    level.rt.runFrame(0.0); // a frame without a physics step: nothing moves
    // The comparison is exact: leaving the parent must not shift the ball in the following frame
    // either.
    EXPECT_EQ(ball.transform().position2D(), left);
}

} // namespace
