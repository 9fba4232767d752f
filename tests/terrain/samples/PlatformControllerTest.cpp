/*
 * Checks how a platform spawner lays out copies of a prefab: their spacing, their heights, their
 * parent, and what happens when there is no prefab to copy. The fixture supplies one prefab made
 * in code, and each test sets a spawner's fields first and then runs a frame, after which the
 * copies can be read. The random source is a system of the shared runtime, so it has to be seeded
 * before that frame.
 */
#include "terrain/samples/PlatformController.hpp"
#include "terrain/samples/SampleRandom.hpp"

#include "SampleTestSupport.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

struct Controller : ::testing::Test, test::SampleRuntime {
    test::CodePrefabs prefabs{rt};
    Controller() {
        // The template stands far from the origin, so a copy that kept the template's position
        // would fail the position checks.
        prefabs.add("prefabs/platform.prefab.json").transform().setPosition({50, 50, 50});
        rt.setPrefabSource(&prefabs);
    }
    PlatformController& strew(int count, float distance, float variation, float minHeight) {
        auto& o = rt.scene().createObject("platforms");
        o.transform().setPosition({-3, 1, 2});
        auto& c = o.addComponent<PlatformController>();
        c.CountOfPlatroforms = count;
        c.Distance = distance;
        c.PlatformPrefab = {"prefabs/platform.prefab.json"};
        c.HighVariation = variation;
        c.MinHight = minHeight;
        // The fields must be set before this frame, since the copies are made from them during it.
        frames(1);
        return c;
    }
};

TEST_F(Controller, DefaultsAreTheDesignValues) {
    PlatformController c;
    EXPECT_EQ(c.CountOfPlatroforms, 20);
    EXPECT_EQ(c.Distance, 5.0f);
    EXPECT_EQ(c.HighVariation, 0.3f);
    EXPECT_EQ(c.MinHight, 0.0f);
    EXPECT_TRUE(c.PlatformPrefab.empty());
}

TEST_F(Controller, WithoutVariationTheCopiesLieInARowDistanceApart) {
    auto& c = strew(6, 2.5f, 0.0f, 0.0f);
    ASSERT_EQ(c.platforms().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SceneObject* p = c.platforms()[i].get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->parent(), &c.object());
        EXPECT_EQ(p->transform().localPosition(), glm::vec3(2.5f * static_cast<float>(i), 0, 0));
    }
    // The spawner is at (-3, 1, 2), and copy 1 is 2.5 along x inside it, so its world x is -0.5.
    EXPECT_EQ(c.platforms()[1]->transform().position(), glm::vec3(-0.5f, 1, 2)) << "placed from the spawner";
}

TEST_F(Controller, HeightsNeverGoBelowTheLeastHeight) {
    // A steep spread so that the line keeps trying to fall below its floor, over a few seeds.
    for (float floor : {0.0f, 1.5f}) {
        SCOPED_TRACE(floor);
        int onTheFloor = 0;
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            rt.system<SampleRandom>()->seed(seed);
            auto& c = strew(20, 5.0f, 6.0f, floor);
            ASSERT_EQ(c.platforms().size(), 20u);
            float lastX = -1.0f;
            for (std::size_t i = 0; i < c.platforms().size(); ++i) {
                const glm::vec3 at = c.platforms()[i]->transform().localPosition();
                if (i == 0) {
                    // With a floor of 1.5 the first copy still stands at height 0, so the least
                    // height binds only the copies after it.
                    EXPECT_EQ(at, glm::vec3(0.0f)) << "the first stands at the start";
                } else {
                    EXPECT_GE(at.y, floor);
                    EXPECT_GT(at.x, lastX) << "always onwards";
                    EXPECT_LE(at.x - lastX, 5.0f + 1e-4f);
                    // Exact equality is meant: a height that is held at the floor equals it bit
                    // for bit. The first copy is not counted, which matters when the floor is 0.
                    onTheFloor += at.y == floor;
                }
                lastX = at.x;
            }
        }
        EXPECT_GT(onTheFloor, 3) << "the floor was reached and held";
    }
}

TEST_F(Controller, AMissingOrBrokenPrefabMakesNothing) {
    auto& none = rt.scene().createObject("none").addComponent<PlatformController>();
    frames(1);
    EXPECT_TRUE(none.platforms().empty());
    auto& o = rt.scene().createObject("broken");
    auto& broken = o.addComponent<PlatformController>();
    broken.PlatformPrefab = {"prefabs/missing.prefab.json"};
    frames(1); // the runtime logs the failure
    EXPECT_TRUE(broken.platforms().empty());
}

} // namespace
