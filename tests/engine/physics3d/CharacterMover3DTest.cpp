#include "engine/physics3d/CharacterMover3D.hpp"

#include "Physics3DTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tw;

namespace {

// Keeps every hit report its object receives.
struct HitLog : Component {
    std::vector<CharacterHit> hits;
    void onCharacterHit(const CharacterHit& hit) override { hits.push_back(hit); }
};

struct MoverFixture : ::testing::Test, test::World3D {
    CharacterMover3D* mover = nullptr;
    HitLog* log = nullptr;
    MeshCollider3D* floor = nullptr;

    MoverFixture() { floor = &box("floor", {-20, -1, -5}, {20, 0, 5}); }
    // A capsule of radius 0.5 and height 2 whose centre starts at `at`.
    CharacterMover3D& spawn(glm::vec3 at) {
        auto& o = rt.scene().createObject("runner");
        o.transform().setPosition(at);
        mover = &o.addComponent<CharacterMover3D>();
        log = &o.addComponent<HitLog>();
        return *mover;
    }
    glm::vec3 pos() const { return mover->transform().position(); }
    // Resting height of the centre above a surface at y = 0: half the height plus the default skin.
    static float rest() { return 1.08f; }
};

TEST_F(MoverFixture, LandsOnTheFloorReportsBelowAndStaysGroundedWhileWalking) {
    spawn({0, 3, 0});
    EXPECT_EQ(mover->move({0, -5, 0}), CharacterMover3D::Below);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(pos().y, rest(), 0.01f);
    ASSERT_EQ(log->hits.size(), 1u);
    const CharacterHit& hit = log->hits[0];
    EXPECT_EQ(hit.collider, floor);
    EXPECT_EQ(hit.controller, mover);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-2f);
    EXPECT_NEAR(hit.moveDirection.y, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.moveLength, 3.0f - rest(), 0.01f);

    // Walking with a little push down, as a script with gravity does: grounded every move, the
    // whole horizontal distance covered, the height kept.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(mover->move({0.1f, -0.03f, 0}), CharacterMover3D::Below) << "move " << i;
        EXPECT_NEAR(pos().y, rest(), 0.01f) << "move " << i;
    }
    EXPECT_NEAR(pos().x, 6.0f, 0.01f);

    // Leaving the floor: nothing touched.
    EXPECT_EQ(mover->move({0, 2, 0}), CharacterMover3D::None);
    EXPECT_FALSE(mover->isGrounded());
}

TEST_F(MoverFixture, BumpsTheCeilingReportsAboveAndKeepsTheSidewaysPart) {
    box("ceiling", {-20, 4, -5}, {20, 5, 5});
    spawn({0, rest(), 0});
    EXPECT_EQ(mover->move({1, 5, 0}), CharacterMover3D::Above);
    EXPECT_NEAR(pos().y, 4.0f - rest(), 0.01f);
    EXPECT_NEAR(pos().x, 1.0f, 0.01f) << "slid along the ceiling";
    ASSERT_EQ(log->hits.size(), 1u);
    EXPECT_NEAR(log->hits[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(MoverFixture, SlidesAlongAWall) {
    auto& wall = box("wall", {3, 0, -5}, {4, 10, 5});
    spawn({0, 3, 0});
    // Diagonally into the wall while rising: the rise is kept, the push into the wall is not.
    EXPECT_EQ(mover->move({5, 2, 0}), CharacterMover3D::Sides);
    EXPECT_NEAR(pos().x, 3.0f - 0.58f, 0.01f);
    EXPECT_NEAR(pos().y, 5.0f, 0.01f);
    // Along the wall in depth as well.
    mover->move({1, 0, 2});
    EXPECT_NEAR(pos().z, 2.0f, 0.01f);
    EXPECT_LT(pos().x, 3.0f - 0.5f);

    // Falling into the corner of wall and floor: both touched, each reported once.
    log->hits.clear();
    EXPECT_EQ(mover->move({2, -10, 0}), CharacterMover3D::Below | CharacterMover3D::Sides);
    EXPECT_NEAR(pos().y, rest(), 0.01f);
    ASSERT_EQ(log->hits.size(), 2u);
    EXPECT_EQ(log->hits[0].collider, &wall);
    EXPECT_EQ(log->hits[1].collider, floor);
}

// Ramps rising to the right from x = 2 by `degrees`, as a wedge.
std::shared_ptr<Mesh> ramp(float degrees) {
    auto m = std::make_shared<Mesh>();
    const float top = 8.0f * std::tan(glm::radians(degrees));
    m->vertices = {{2, 0, -5}, {10, top, -5}, {10, 0, -5}, {2, 0, 5}, {10, top, 5}, {10, 0, 5}};
    m->submeshes = {{0, 1, 4, 0, 4, 3, 0, 2, 1, 3, 4, 5, 1, 2, 5, 1, 5, 4}};
    return m;
}

TEST_F(MoverFixture, StepsOverNothingItShouldNot) {
    spawn({0, rest(), 0});
    struct Case {
        const char* what;
        std::function<void()> build;
        glm::vec3 move;
        bool passes;
    };
    // Each case: walk right from the origin into an obstacle, with the push down of gravity.
    const std::vector<Case> cases = {
        {"a low kerb",
         [&] {
             box("kerb", {2, 0, -5}, {2.5f, 0.2f, 5});
         },
         {0.2f, -0.03f, 0},
         false},
        {"a slope steeper than the limit", [&] { solid("steep", ramp(60)); }, {0.2f, -0.03f, 0}, false},
        {"a thin wall at one long move",
         [&] {
             box("thin", {2, 0, -5}, {2.02f, 3, 5});
         },
         {20, 0, 0},
         false},
        {"a gentle slope", [&] { solid("gentle", ramp(20)); }, {0.2f, -0.03f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& o : rt.scene().objects())
            if (o->name() != "floor" && o->name() != "runner") rt.removeObject(*o);
        rt.runFrame(1.0 / 60.0);
        mover->transform().setPosition({0, rest(), 0});
        c.build();
        for (int i = 0; i < 100 && pos().x < 9.0f; ++i)
            mover->move(c.move);
        if (c.passes) {
            EXPECT_GT(pos().x, 8.0f);
            EXPECT_GT(pos().y, rest() + 2.0f) << "climbed";
        } else {
            EXPECT_LT(pos().x, 2.0f);
            EXPECT_LT(pos().y, rest() + 0.05f) << "was not lifted";
        }
    }
}

TEST_F(MoverFixture, RestsOnSlopesItCanClimbAndSlidesOffSteeperOnes) {
    for (float degrees : {20.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        auto& slope = solid("slope", ramp(degrees));
        auto& runner = spawn({6, 10, 0}).object();
        for (int i = 0; i < 120; ++i)
            mover->move({0, -0.2f, 0});
        if (degrees < mover->slopeLimit) {
            EXPECT_NEAR(pos().x, 6.0f, 1e-4f) << "no creeping";
            EXPECT_TRUE(mover->isGrounded());
        } else {
            EXPECT_LT(pos().x, 2.0f) << "slid down to the floor";
        }
        rt.removeObject(slope.object());
        rt.removeObject(runner);
        rt.runFrame(1.0 / 60.0);
    }
}

TEST_F(MoverFixture, AStartInsideGeometryIsPushedOutAndRemovalsAreSafe) {
    spawn({0, 0.8f, 0}); // the capsule's bottom 0.2 under the floor
    EXPECT_EQ(mover->move({0, -0.03f, 0}), CharacterMover3D::Below);
    EXPECT_NEAR(pos().y, rest(), 0.02f);

    // A handler that removes the mover's own object mid-report.
    struct Remover : Component {
        void onCharacterHit(const CharacterHit&) override {
            object().destroyComponent(*getComponent<HitLog>());
        }
    };
    mover->object().addComponent<Remover>();
    mover->move({0, -0.1f, 0});
    EXPECT_EQ(mover->object().getComponent<HitLog>(), nullptr);
}

TEST_F(MoverFixture, WithoutAWorldTheMoveIsAPlainTranslation) {
    Runtime bare;
    auto& o = bare.scene().createObject("lone");
    auto& m = o.addComponent<CharacterMover3D>();
    EXPECT_EQ(m.move({1, -2, 3}), CharacterMover3D::None);
    EXPECT_EQ(o.transform().position(), glm::vec3(1, -2, 3));
}

} // namespace
