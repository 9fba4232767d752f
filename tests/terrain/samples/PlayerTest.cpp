/*
 * Drives a player through scripted keys over simple solid ground and checks running, the wait
 * between jumps, sliding on steep slopes and bumping the head. The fixture lays the floor first,
 * then each test spawns a runner, holds keys and steps frames of a sixtieth of a second. Most
 * expected values are worked out from the player's fields and that step, so changing either one
 * moves them.
 */
#include "terrain/samples/Player.hpp"

#include "SampleTestSupport.hpp"

#include "engine/physics3d/CharacterMover3D.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tw;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRest = 1.08f; // the capsule's centre above the ground it stands on

// A wedge rising to the right from x = 2 by `degrees`.
std::shared_ptr<Mesh> ramp(float degrees) {
    auto m = std::make_shared<Mesh>();
    // The slope is 8 units long across, from x 2 to x 10, so 20 degrees rises to about 2.91. The
    // underside has no triangles, as it lies on the floor at y 0.
    const float top = 8.0f * std::tan(glm::radians(degrees));
    m->vertices = {{2, 0, -5}, {10, top, -5}, {10, 0, -5}, {2, 0, 5}, {10, top, 5}, {10, 0, 5}};
    m->submeshes = {{0, 1, 4, 0, 4, 3, 0, 2, 1, 3, 4, 5, 1, 2, 5, 1, 5, 4}};
    return m;
}

struct Runner : ::testing::Test, test::SampleRuntime {
    Player* player = nullptr;
    Runner() { solid("floor", test::boxMesh({-50, -1, -5}, {50, 0, 5})); }
    Player& spawn(glm::vec3 at) {
        auto& o = rt.scene().createObject("runner");
        o.transform().setPosition(at);
        o.addComponent<CharacterMover3D>();
        player = &o.addComponent<Player>();
        return *player;
    }
    void hold(const char* key, float value = 1.0f) {
        input->setControl(std::string("<Keyboard>/") + key, value);
    }
    glm::vec3 pos() const { return player->transform().position(); }
    // Times of the jumps taken over `n` frames.
    std::vector<float> jumps(int n) {
        // A jump is noticed by the change of the last jump time over one frame, so frames are run
        // one at a time and at most one jump is counted in each.
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            const float before = player->lastJumpTime();
            frames(1);
            if (player->lastJumpTime() != before) out.push_back(player->lastJumpTime());
        }
        return out;
    }
};

TEST_F(Runner, DefaultsAreTheDesignValues) {
    Player p;
    EXPECT_EQ(p.MoveSpeed, 20.0f);
    EXPECT_EQ(p.SlideLimit, 35.0f);
    EXPECT_EQ(p.SlideSpeed, 10.0f);
    EXPECT_EQ(p.AntiBumpFactor, 1.0f);
    EXPECT_EQ(p.JumpForce, 10.0f);
    EXPECT_EQ(p.JumpTime, 0.1f);
    EXPECT_EQ(p.AdditionalJumpForce, 0.1f);
    EXPECT_FALSE(p.playerControl());
    EXPECT_FALSE(p.grounded());
}

TEST_F(Runner, RunsOnTheHorizontalAxisOnceItHasControl) {
    spawn({0, kRest, 0});
    hold("rightArrow");
    frames(1);
    EXPECT_EQ(pos().x, 0.0f) << "no control on the first frame";
    EXPECT_TRUE(player->grounded());
    frames(1);
    EXPECT_TRUE(player->playerControl());
    EXPECT_NEAR(pos().x, 20.0f * kDt, 1e-4f);
    frames(30);
    // One moving frame has already passed, so 31 steps of a third of a unit give about 10.33.
    EXPECT_NEAR(pos().x, 31 * 20.0f * kDt, 1e-3f);
    EXPECT_NEAR(pos().y, kRest, 0.01f);
    EXPECT_NEAR(player->contactPoint().y, 0.0f, 1e-3f);
}

TEST_F(Runner, AJumpIsRefusedWithinJumpTimeOfTheLastOne) {
    for (float jumpTime : {0.1f, 1.0f}) {
        SCOPED_TRACE(jumpTime);
        if (player) rt.removeObject(player->object());
        frames(1);
        // In the first round the start is close to 0 and JumpTime decides the bound below. The
        // second round starts some 2.5 s in, past its JumpTime of 1, so there the start decides.
        const float start = static_cast<float>(rt.time());
        spawn({0, kRest, 0}).JumpTime = jumpTime;
        hold("space");
        const std::vector<float> times = jumps(150);
        ASSERT_GE(times.size(), 2u);
        // The first waits for JumpTime since the last jump, which counts from time 0.
        EXPECT_GT(times[0], std::max(jumpTime, start));
        // A jump lasts 2 × JumpForce / 50 = 0.4 s; after that the runner stands and waits.
        for (std::size_t i = 1; i < times.size(); ++i) {
            // The longer of flight and wait sets the gap. With JumpTime 0.1 it lies between about
            // 0.367 and 0.45 s, with JumpTime 1 between 1 and 1.05 s. The frames of slack cover
            // landing and the rounding to whole steps.
            EXPECT_GT(times[i] - times[i - 1], std::max(jumpTime, 0.4f - 2 * kDt));
            EXPECT_LT(times[i] - times[i - 1], std::max(jumpTime, 0.4f) + 3 * kDt);
        }
        hold("space", 0.0f);
    }
}

TEST_F(Runner, GroundSteeperThanSlideLimitSlidesAndRefusesJumps) {
    struct Case {
        float degrees;
        bool slides;
    };
    for (const Case c : {Case{20, false}, Case{40, true}, Case{60, true}}) {
        SCOPED_TRACE(c.degrees);
        // Only the floor, laid once by the fixture, is carried from one case to the next.
        for (auto& o : rt.scene().objects())
            if (o->name() != "floor") rt.removeObject(*o);
        // The key may still be held from the sliding case before, and the new runner has to settle
        // without it.
        hold("space", 0.0f);
        frames(1);
        solid("slope", ramp(c.degrees));
        // The slope's surface at x 7 is 5 times the tangent high, so the runner starts above it by
        // 2 plus twice the tangent: about 2.7 units at 20 degrees and 5.5 at 60.
        spawn({7, 7 * std::tan(glm::radians(c.degrees)) + 2, 0});
        frames(40); // land and settle
        const glm::vec3 settled = pos();
        if (!c.slides) {
            EXPECT_TRUE(player->grounded());
            EXPECT_TRUE(player->playerControl());
            frames(30);
            EXPECT_NEAR(pos().x, settled.x, 1e-3f) << "stands on a gentle slope";
            continue;
        }
        hold("space");
        EXPECT_EQ(jumps(1).size(), 0u);
        EXPECT_FALSE(player->playerControl());
        const glm::vec3 v = player->moveSpeedDirection();
        EXPECT_LT(v.x, 0.0f) << "down the slope";
        EXPECT_LT(v.y, 0.0f);
        const glm::vec3 before = pos();
        std::vector<float> times = jumps(5);
        EXPECT_TRUE(times.empty()) << "no jump while sliding";
        EXPECT_LT(pos().x, before.x);
        // Five frames last a twelfth of a second, so the runner must cover at least about 0.67
        // units in a straight line.
        EXPECT_GT(glm::distance(pos(), before) / (5 * kDt), 0.8f * 10.0f) << "at about SlideSpeed";
    }
}

TEST_F(Runner, AHeadBumpTurnsUpwardSpeedIntoHalfAsMuchDownward) {
    // The standing runner reaches up to about 2.16 and the ceiling begins at 2.26. The first jump
    // step rises about 0.15, more than the 0.1 left, so the bump comes in the very frame of the
    // jump.
    solid("ceiling", test::boxMesh({-50, 2 * kRest + 0.1f, -5}, {50, 10, 5}));
    spawn({0, kRest, 0});
    frames(5);
    hold("space");
    // Stops right after the jump frame, since later frames would add gravity to the speed checked
    // below. The key has to be held for several frames because the first jump waits for JumpTime.
    for (int i = 0; i < 30 && player->lastJumpTime() == 0.0f; ++i)
        frames(1);
    ASSERT_GT(player->lastJumpTime(), 0.0f);
    // The jump frame's move already met the ceiling.
    const float upward = player->JumpForce - Player::Gravity * kDt;
    // The jump speed less one step of gravity is about 9.17, so about -4.58 is expected.
    EXPECT_NEAR(player->moveSpeedDirection().y, -0.5f * upward, 1e-4f);
    EXPECT_FALSE(player->grounded());
    EXPECT_LT(pos().y, kRest + 0.1f);
}

} // namespace
