#include "engine/physics3d/BoxTrigger3D.hpp"
#include "engine/physics3d/CharacterMover3D.hpp"

#include "Physics3DTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw;

namespace {

struct Queries : ::testing::Test, test::World3D {};

TEST_F(Queries, RaysWithAndWithoutALimitReportPointNormalAndCollider) {
    auto& floor = box("floor", {-5, -1, -5}, {5, 0, 5});
    // A slope facing up and to the left, rising from x = 10.
    auto slope = std::make_shared<Mesh>();
    slope->vertices = {{10, 0, -5}, {20, 10, -5}, {20, 10, 5}, {10, 0, 5}};
    slope->submeshes = {{0, 1, 2, 0, 2, 3}};
    auto& ramp = solid("ramp", slope);

    RaycastHit hit;
    ASSERT_TRUE(world->raycast({1, 3, 0}, {0, -2, 0}, hit)); // direction need not be unit
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    EXPECT_FALSE(world->raycast({1, 3, 0}, {0, -1, 0}, hit, 2.9f)) << "too short";
    EXPECT_TRUE(world->raycast({1, 3, 0}, {0, -1, 0}, hit, 3.1f));
    // From below the normal faces the ray.
    ASSERT_TRUE(world->raycast({1, -3, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);

    // Far away, no limit: the ray still reaches.
    ASSERT_TRUE(world->raycast({15, 4000, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &ramp);
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-2f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-4f);
    EXPECT_FALSE(world->raycast({15, 4000, 0}, {0, 1, 0}, hit)) << "nothing above";
    EXPECT_FALSE(world->raycast({1, 3, 0}, {0, 0, 0}, hit)) << "no direction";
}

TEST_F(Queries, RaysPassTriggersAndTheCapsuleTheyStartIn) {
    auto& floor = box("floor", {-5, -1, -5}, {5, 0, 5});
    auto& zone = rt.scene().createObject("zone");
    zone.transform().setPosition({0, 2, 0});
    auto& trigger = zone.addComponent<BoxTrigger3D>();
    trigger.size = {4, 1, 4};
    auto& runner = rt.scene().createObject("runner");
    runner.transform().setPosition({0, 5, 0});
    auto& mover = runner.addComponent<CharacterMover3D>();

    RaycastHit hit;
    ASSERT_TRUE(world->raycast({0, 5, 0}, {0, -1, 0}, hit)); // from inside the capsule, through the trigger
    EXPECT_EQ(hit.collider, &floor);
    ASSERT_TRUE(world->raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, true));
    EXPECT_EQ(hit.collider, &trigger);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    ASSERT_TRUE(world->raycast({0, 9, 0}, {0, -1, 0}, hit)); // from outside the capsule
    EXPECT_EQ(hit.collider, &mover);
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);
}

// Logs every trigger entry its object hears about.
struct EntryLog : Component {
    std::vector<std::string>* out = nullptr;
    void onTriggerEnter3D(Collider3D& other) override {
        out->push_back(object().name() + "<" + other.object().name());
    }
};

TEST_F(Queries, TriggersReportEachEntryOnceToBothSides) {
    std::vector<std::string> entries;
    auto& zone = rt.scene().createObject("zone");
    zone.transform().setPosition({10, 0, 0});
    auto& trigger = zone.addComponent<BoxTrigger3D>();
    trigger.size = {2, 2, 2};
    zone.addComponent<EntryLog>().out = &entries;
    solid("rock", test::boxMesh({-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f}),
          {10, 0, 0}); // static: never reported

    auto& runner = rt.scene().createObject("runner");
    auto& mover = runner.addComponent<CharacterMover3D>();
    runner.addComponent<EntryLog>().out = &entries;
    auto step = [&] { rt.runFrame(rt.fixedStep()); };

    step();
    EXPECT_TRUE(entries.empty());
    mover.move({8.7f, 0, 0}); // the capsule's side 0.2 into the box, nothing solid touched
    step();
    EXPECT_EQ(entries, (std::vector<std::string>{"zone<runner", "runner<zone"}));
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(entries.size(), 2u) << "staying inside is not a new entry";

    mover.move({-5, 0, 0});
    step();
    mover.move({5, 0, 0});
    step();
    EXPECT_EQ(entries.size(), 4u) << "out and in again";

    // A disabled trigger reports nothing; enabled again it sees the mover entering anew.
    trigger.setEnabled(false);
    step();
    trigger.setEnabled(true);
    step();
    EXPECT_EQ(entries.size(), 6u);

    // A trigger that moves onto the mover, grown to cover it, counts as well.
    trigger.size = {1, 1, 1};
    zone.transform().setPosition({30, 0, 0});
    step();
    zone.transform().setPosition(runner.transform().position());
    step();
    EXPECT_EQ(entries.size(), 8u);
}

} // namespace
