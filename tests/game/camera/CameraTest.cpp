// The follow camera and the scrolling backdrop.
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/camera/CameraModule.hpp"
#include "game/camera/ScrollBackground.hpp"
#include "game/camera/newcamfollow.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace tw;

namespace {

TEST(newcamfollow, SettlesWhereThePullBalancesTheOffset) {
    struct Case {
        glm::vec3 offset;
    };
    for (auto [offset] : std::vector<Case>{{{0, 0, 0}}, {{1.0f, -0.7f, 0}}, {{0, 0, 0.5f}}}) {
        SCOPED_TRACE(offset.x + offset.y * 10 + offset.z * 100);
        Runtime rt;
        SceneObject& ball = rt.createObject("ball");
        ball.transform().setPosition({3, 2, 0});
        SceneObject& cam = rt.createObject("cam");
        cam.transform().setPosition({0, 0, -10});
        auto& follow = cam.addComponent<newcamfollow>();
        follow.target = &ball;
        follow.offset = offset;
        const int steps = 200;
        for (int i = 0; i < steps; ++i)
            rt.runFrame(rt.fixedStep());
        // Each step moves by a quarter of (175·dt·(target − camera) + offset): it stops where that is zero.
        const glm::vec3 p = cam.transform().position();
        const float pull = 175.0f * static_cast<float>(rt.fixedStep());
        EXPECT_NEAR(p.x, 3.0f + offset.x / pull, 1e-4);
        EXPECT_NEAR(p.y, 2.0f + offset.y / pull, 1e-4);
        // Depth takes no pull: a depth offset keeps adding a quarter of itself every step.
        EXPECT_NEAR(p.z, -10.0f + steps * 0.25f * offset.z, 1e-3);
    }
}

TEST(newcamfollow, WithoutATargetStaysPutAndPicksOneUpLater) {
    Runtime rt;
    SceneObject& cam = rt.createObject("cam");
    cam.transform().setPosition({1, 1, -10});
    auto& follow = cam.addComponent<newcamfollow>();
    for (int i = 0; i < 10; ++i)
        rt.runFrame(rt.fixedStep());
    EXPECT_EQ(cam.transform().position(), glm::vec3(1, 1, -10));

    SceneObject& ball = rt.createObject("ball");
    ball.transform().setPosition({5, 1, 0});
    follow.target = &ball;
    rt.runFrame(rt.fixedStep());
    // One step: a quarter of 175·dt·4 along x.
    EXPECT_NEAR(cam.transform().position().x, 1.0f + 0.25f * 175.0f * 0.02f * 4.0f, 1e-4);
    ball.remove();
    rt.runFrame(rt.fixedStep());
    const glm::vec3 held = cam.transform().position();
    rt.runFrame(rt.fixedStep());
    EXPECT_EQ(cam.transform().position(), held);
}

// A 4-unit-wide backdrop with a step of 1/16 s, so that a ball velocity of 16 moves it by exactly one unit.
struct Backdrop {
    Runtime rt;
    Rigidbody2D* body = nullptr;
    SceneObject* bg = nullptr;
    ScrollBackground* scroll = nullptr;

    Backdrop() {
        rt.log().setEcho(false);
        rt.settings().fixedStep = 0.0625;
        registerRender(rt);
        registerGameCamera(rt);
        SceneObject& ball = rt.createObject("ball");
        ball.setTag("p");
        body = &ball.addComponent<Rigidbody2D>();
        bg = &rt.createObject("backdrop");
        auto& sprite = bg->addComponent<SpriteRenderer>();
        sprite.sprite.texture = "art/backdrop.png";
        sprite.sprite.rect = {0, 0, 400, 300}; // 4 × 3 units at 100 pixels per unit
        scroll = &bg->addComponent<ScrollBackground>();
        scroll->speed = 1.0f;
    }
    void step() { rt.runFrame(0.0625); }
    float x() const { return bg->transform().localPosition().x; }
    /// Runs the set-up (0.16 s: three steps), checking that nothing moves meanwhile.
    void setUp(float vx) {
        body->setVelocity({vx, 0});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(x(), 0.0f) << "idle before its set-up";
            step();
        }
    }
};

TEST(ScrollBackground, SetUpMakesOneStillCopyOneWidthToTheRight) {
    Backdrop w;
    w.setUp(0.0f);
    SceneObject* bg = w.bg;
    ASSERT_EQ(bg->children().size(), 1u);
    SceneObject& tile = *bg->children()[0];
    EXPECT_EQ(tile.transform().localPosition(), glm::vec3(4, 0, 0));
    EXPECT_EQ(tile.getComponent<ScrollBackground>(), nullptr);
    EXPECT_NE(tile.getComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(w.scroll->target.get(), w.body);
}

TEST(ScrollBackground, DriftsAgainstTheBallAndJumpsOnlyPastTheStrictLimits) {
    struct Case {
        const char* what;
        float vx;
        float placedAt; // local x written just after the set-up (the start stays 0)
        std::vector<float> xs;
    };
    const std::vector<Case> cases{
        // Right: at exactly one width left of the start it stays; one more step and it jumps back.
        {"ball moving right", 16.0f, 0.0f, {-1, -2, -3, -4, -1, -2}},
        // Left: right of the start jumps left at once; exactly at the start it stays.
        {"ball moving left", -16.0f, 0.0f, {-3, -2, -1, 0, -3}},
        {"ball at rest", 0.0f, 0.0f, {0, 0}},
        {"ball at rest, backdrop right of its start", 0.0f, 0.5f, {-3.5f, -3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Backdrop world;
        world.setUp(c.vx);
        world.bg->transform().setLocalPosition({c.placedAt, 0, 0});
        for (float expected : c.xs) {
            world.step();
            EXPECT_FLOAT_EQ(world.x(), expected);
        }
    }
}

TEST(ScrollBackground, NoBallMeansNoScrolling) {
    Backdrop w;
    w.rt.findWithTag("p")->setTag("Untagged");
    w.setUp(16.0f);
    for (int i = 0; i < 5; ++i)
        w.step();
    EXPECT_EQ(w.x(), 0.0f);
    EXPECT_TRUE(w.bg->children().empty());
}

} // namespace
