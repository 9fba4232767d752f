// The launch pad: a throw along the pad's up direction at each contact start, with a strength that
// changes by a fixed step from one release to the next.
#include "ObjectRig.hpp"

#include "game/objects/addforceangle.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace tw;
using tw::test::ObjectRig;

namespace {

using Strings = std::vector<std::string>;

// A ball and a pad at the origin, without physics: contacts are made by calling the pad directly,
// and a throw is read from the force left pending on the ball. The pad finds the ball about a
// second after the start, so tests that expect a throw first run 1.05 s.
struct Pad : ObjectRig {
    explicit Pad(float angle = 0.0f, float y = 3000.0f, float Iy = 0.0f) {
        SceneObject& ball = place("ball", {0, 5}, "p");
        ball.addComponent<Rigidbody2D>();
        ball.addComponent<CircleCollider2D>();
        SceneObject& pad = place("pad", {0, 0});
        pad.transform().setAngleZ(angle);
        pad.addComponent<BoxCollider2D>();
        pad.addComponent<AudioSource>();
        pad.addComponent<Animator>();
        auto& p = pad.addComponent<addforceangle>();
        p.buttonsound = {"sounds/button"};
        // The x pair differs from the y pair so that a release can be told apart in both: here x
        // goes from 7 to 8.
        p.x = 7.0f;
        p.y = y;
        p.Ix = 1.0f;
        p.Iy = Iy;
        // Starts the components with the fields set above; one frame is too early for the pad to
        // have found the ball.
        frame();
    }
    addforceangle& pad() { return *rt.scene().findByName("pad")->getComponent<addforceangle>(); }
    int pressed() {
        return rt.scene().findByName("pad")->getComponent<Animator>()->getInteger("pressunpress");
    }
    Rigidbody2D& ballBody() { return *rt.scene().findByName("ball")->getComponent<Rigidbody2D>(); }
    /// Something with `tag` starts touching the pad; returns the force the ball received.
    glm::vec2 touch(const char* tag = "p") {
        const glm::vec2 before = ballBody().pendingForce();
        SceneObject* o = rt.scene().findByName(tag);
        // The lookup is by name, and the ball is named "ball", so the first touch("p") makes a
        // separate box with "p" as name and tag, far away at (100, 100). Later touches reuse it.
        Collider2D& c = o ? *o->getComponent<Collider2D>() : tagged(tag);
        pad().onCollisionBegin(c);
        // The difference keeps force left over from earlier touches out of the result.
        return ballBody().pendingForce() - before;
    }
};

void expectNear(glm::vec2 a, glm::vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

// The force is 3000 × (-sin angle, cos angle): 30 degrees gives (-1500, 2598.08).
struct TiltCase {
    float angle;
    glm::vec2 force;
    float field; // the pad's `angle`, 0..360
};

class Tilt : public ::testing::TestWithParam<TiltCase> {};

TEST_P(Tilt, ThrowsTheBallAlongThePadsUpDirection) {
    Pad level(GetParam().angle);
    level.run(1.05);
    // The 0.3 s wait outlasts the release at 0.2 s, so the second throw would show any change the
    // release made to y.
    for (int i = 0; i < 2; ++i) {
        expectNear(level.touch(), GetParam().force);
        level.run(0.3);
    }
    EXPECT_NEAR(level.pad().angle, GetParam().field, 0.01f);
    EXPECT_EQ(level.pad().y, 3000.0f) << "Iy 0: every launch the same";
}

INSTANTIATE_TEST_SUITE_P(Angles, Tilt,
                         ::testing::Values(TiltCase{0, {0, 3000}, 0}, TiltCase{90, {-3000, 0}, 90},
                                           TiltCase{-90, {3000, 0}, 270},
                                           TiltCase{30, {-1500, 2598.08f}, 30}));

TEST(LaunchPad, ShowsThePressPlaysItsSoundAndReleasesAfterAFifthOfASecond) {
    Pad level;
    level.run(1.05);
    level.touch();
    EXPECT_EQ(level.pressed(), 1);
    EXPECT_EQ(level.sounds(), Strings{"button"});
    // 0.15 s is 9 frames and the next 0.1 s adds 6, so the two checks fall on either side of the
    // release at 0.2 s.
    level.run(0.15);
    EXPECT_EQ(level.pressed(), 1);
    level.run(0.1);
    EXPECT_EQ(level.pressed(), 0);
    EXPECT_EQ(level.pad().x, 8.0f) << "x moves with y as a pair";
}

TEST(LaunchPad, GrowsByIyFromOneLaunchToTheNext) {
    Pad level(0.0f, 2000.0f, 500.0f);
    level.run(1.05);
    // Each throw uses the y left by the release before it; the third release then takes 3000 to
    // 3500.
    for (float expected : {2000.0f, 2500.0f, 3000.0f}) {
        expectNear(level.touch(), {0, expected});
        level.run(0.3);
    }
    EXPECT_EQ(level.pad().y, 3500.0f);
}

TEST(LaunchPad, TwoPressesWithinTheReleaseLaunchAlikeAndBothIncrementsLandTogether) {
    Pad level(0.0f, 2000.0f, 500.0f);
    level.run(1.05);
    expectNear(level.touch(), {0, 2000});
    level.run(0.1);
    expectNear(level.touch(), {0, 2000});
    EXPECT_EQ(level.pad().y, 2000.0f);
    level.run(0.15); // the first release
    EXPECT_EQ(level.pad().y, 3000.0f);
    EXPECT_EQ(level.pressed(), 0);
    // At 0.35 s the second press's own 0.2 s are over too, and y has not grown again: 2000 + 2 ×
    // 500.
    level.run(0.1);
    EXPECT_EQ(level.pad().y, 3000.0f);
    expectNear(level.touch(), {0, 3000});
}

TEST(LaunchPad, ABombPressesItAndTheBallIsThrownWhereverItIs) {
    Pad level;
    level.run(1.05);
    expectNear(level.touch("bomb"), {0, 3000});
    EXPECT_EQ(level.pressed(), 1);
    EXPECT_EQ(level.touch("box"), glm::vec2(0)) << "other tags do not press";
    EXPECT_EQ(level.sounds(), Strings{"button"});
}

TEST(LaunchPad, BeforeTheBallIsFoundAPressShowsAndSoundsButThrowsNothing) {
    Pad level(0.0f, 2000.0f, 500.0f);
    // The press comes right after the constructor's single frame, before the pad has looked for
    // the ball.
    EXPECT_EQ(level.touch(), glm::vec2(0));
    EXPECT_EQ(level.pressed(), 1);
    EXPECT_EQ(level.sounds(), Strings{"button"});
    level.run(0.25);
    EXPECT_EQ(level.pressed(), 0);
    EXPECT_EQ(level.pad().y, 2500.0f) << "the increment still applies";
}

} // namespace
