/*
 * Drives a CameraFollow2D at 60 Hz and checks where the camera comes to rest, with its target
 * given directly or found by tag. The fixture puts the camera at the origin with z at -10, and
 * positions are compared in 2D through at(). Because following is damped, tests run enough frames
 * to settle before they compare within 1e-3.
 */
#include "engine/camera/CameraFollow2D.hpp"
#include "engine/camera/CameraModule.hpp"
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct CameraTest : ::testing::Test {
    Runtime rt;
    // Members initialise in declaration order, and these rely on it: both objects come from rt,
    // and follow is added to camera.
    SceneObject& camera = rt.createObject("Main Camera");
    SceneObject& ball = rt.createObject("ball");
    CameraFollow2D& follow = camera.addComponent<CameraFollow2D>();
    CameraTest() {
        registerCameraFollow(rt);
        camera.transform().setPosition({0, 0, -10});
        follow.target.reset(&ball);
        follow.damping = 0.1f;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.runFrame(kFrame);
    }
    glm::vec2 at() const { return camera.transform().position2D(); }
};

TEST_F(CameraTest, SettlesWhereTheTargetIsInView) {
    struct Case {
        const char* what;
        glm::vec2 target, deadZone, offset;
        bool bounds;
        glm::vec2 expected;
    };
    // The dead zone reaches its full value to each side of the centre: for target (10, -5) and
    // zone (2, 1) the camera stops at (10 - 2, -5 + 1) = (8, -4).
    const std::vector<Case> cases{
        {"plain follow", {10, 5}, {0, 0}, {0, 0}, false, {10, 5}},
        {"offset", {10, 5}, {0, 0}, {0, 2}, false, {10, 7}},
        {"dead zone: to its edge", {10, -5}, {2, 1}, {0, 0}, false, {8, -4}},
        {"inside the dead zone: rests", {1.5f, -0.5f}, {2, 1}, {0, 0}, false, {0, 0}},
        {"bounds hold the centre", {10, 10}, {0, 0}, {0, 0}, true, {4, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the origin each time, or a case would start from where the last one settled and
        // the part-way check would mean nothing.
        camera.transform().setPosition({0, 0, -10});
        ball.transform().setPosition({c.target.x, c.target.y, 0});
        follow.deadZone = c.deadZone;
        follow.offset = c.offset;
        follow.useBounds = c.bounds;
        follow.boundsMin = {-1, -1};
        follow.boundsMax = {4, 3};
        frames(15); // 0.25 s: well on the way, not there yet
        if (c.expected != glm::vec2(0, 0)) {
            EXPECT_GT(glm::length(at()), 0.5f);
            EXPECT_GT(glm::length(c.expected - at()), 0.01f) << "damped, not snapped";
        }
        // 120 frames in all, or 2 s, which is 20 times the 0.1 damping value.
        frames(105);
        EXPECT_NEAR(at().x, c.expected.x, 1e-3);
        EXPECT_NEAR(at().y, c.expected.y, 1e-3);
        EXPECT_EQ(camera.transform().position().z, -10.0f);
    }
}

TEST_F(CameraTest, SwitchedOffItStaysWhereItIs) {
    ball.transform().setPosition({3, 0, 0});
    frames(60);
    EXPECT_NEAR(at().x, 3.0f, 1e-3);
    follow.setEnabled(false);
    ball.transform().setPosition({20, -8, 0});
    frames(60);
    EXPECT_NEAR(at().x, 3.0f, 1e-3);
    EXPECT_NEAR(at().y, 0.0f, 1e-3);
}

TEST_F(CameraTest, FindsItsTargetByTagAndWaitsWithoutOne) {
    // The fixture has already set a direct target; it is cleared so that only the tag can lead to
    // the ball.
    follow.target.reset();
    follow.targetTag = "p";
    ball.transform().setPosition({5, 5, 0});
    frames(30);
    EXPECT_EQ(at(), glm::vec2(0, 0)) << "nothing tagged yet";
    ball.setTag("p");
    frames(120);
    EXPECT_NEAR(at().x, 5.0f, 1e-3);
    ball.remove();
    frames(5); // the target gone, the camera rests
    EXPECT_NEAR(at().x, 5.0f, 1e-3);
}

} // namespace
