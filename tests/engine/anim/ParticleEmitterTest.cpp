/*
 * Steps a ParticleEmitter through a counted number of 60 Hz frames and checks the particles it
 * then holds. The fixture registers the animation module first, then hands out emitters on fresh
 * objects. Burst settings are made before the first frame, because the burst leaves when the
 * emitter starts.
 */
#include "engine/anim/ParticleEmitter.hpp"
#include "engine/anim/AnimModule.hpp"
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct ParticleTest : ::testing::Test {
    Runtime rt;
    ParticleTest() { registerAnim(rt); }
    // At 60 particles a second, about one leaves per frame; with 0.5 s to live, about 30 are alive
    // once the flow is steady.
    ParticleEmitter& emitter(int seed = 1) {
        auto& e = rt.createObject("sparks").addComponent<ParticleEmitter>();
        e.rate = 60.0f;
        e.lifetime = 0.5f;
        e.seed = seed;
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.runFrame(kFrame);
    }
};

TEST_F(ParticleTest, EmissionOffStopsNewParticlesWhileOldOnesFinish) {
    auto& e = emitter();
    frames(20);
    const std::size_t alive = e.particles().size();
    EXPECT_GE(alive, 18u);
    EXPECT_LE(alive, 21u);

    e.emission = false;
    const glm::vec2 before = e.particles().front().position;
    frames(1);
    EXPECT_LE(e.particles().size(), alive);
    EXPECT_NE(e.particles().front().position, before) << "particles in flight keep moving";
    frames(30); // 0.5 s: every particle has lived its life
    EXPECT_TRUE(e.particles().empty());
    frames(30);
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleTest, SeededStreamsRepeatAndTimeScaleZeroHolds) {
    auto& a = emitter(7);
    auto& b = emitter(7);
    auto& c = emitter(8);
    frames(10);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (std::size_t i = 0; i < a.particles().size(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_NE(a.particles().back().velocity, c.particles().back().velocity);

    rt.setTimeScale(0.0f);
    // A copy, not a reference, so the later state is compared with a snapshot and not with itself.
    const auto held = a.particles();
    frames(10);
    ASSERT_EQ(a.particles().size(), held.size());
    EXPECT_EQ(a.particles().front().position, held.front().position);
}

TEST_F(ParticleTest, GravityPullsAndBurstStartsAtOnce) {
    auto& e = emitter();
    e.rate = 0.0f;
    e.burst = 5;
    e.speed = 0.0f;
    e.gravity = 1.0f; // the project's gravity, -9.81 in y
    e.lifetime = 2.0f;
    e.object().transform().setPosition({1, 2, 0});
    frames(1); // starts (burst) and moves one frame
    ASSERT_EQ(e.particles().size(), 5u);
    // With the first frame this makes 60, or 1 s. Stepping falls 9.81 * (60 * 61 / 2) / 3600 =
    // 4.987 against 4.905 in closed form, a gap of 0.08 that fits the 0.1 tolerance.
    frames(59);
    const auto& p = e.particles().front();
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    // Semi-implicit steps land a little below the closed form 2 - g t^2 / 2 at t = 1.
    EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(p.lifeFraction(), 0.5f, 1e-3);
}

// A one-off effect (a blast) has its steady flow off: its burst still leaves as it starts.
TEST_F(ParticleTest, ABurstLeavesAtStartEvenWithEmissionOff) {
    auto& e = emitter();
    e.emission = false;
    e.burst = 8;
    frames(1);
    EXPECT_EQ(e.particles().size(), 8u);
    // 10 more frames are 0.17 s, well inside the 0.5 s lifetime, so old particles cannot expire
    // and hide new ones.
    frames(10);
    EXPECT_EQ(e.particles().size(), 8u) << "no steady flow";
}

} // namespace
