/*
 * Checks the outline that a generator writes into a terrain: its shape for small and large powers,
 * its winding, its random bumps and the mesh built from it. Each call of the fixture's helper
 * makes a new terrain object and points the shared terrain pointer at it, so a ring needed after
 * the next call must be copied first.
 */
#include "terrain/samples/PlatformGenearator.hpp"
#include "terrain/samples/SampleRandom.hpp"

#include "SampleTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {

struct Generator : ::testing::Test, test::SampleRuntime {
    KelTerrain* terrain = nullptr;
    // A generator on a fresh terrain, started by one frame.
    PlatformGenearator& generate(glm::vec2 size, int vertices, int power, float randomPower) {
        terrain = &terrainObject("platform");
        auto& g = terrain->object().addComponent<PlatformGenearator>();
        g.Size = size;
        g.NumberOfVertices = vertices;
        g.Power = power;
        g.RandomPower = randomPower;
        frames(1);
        return g;
    }
    // Shoelace formula: positive for a counter-clockwise ring, negative for a clockwise one, 0 for
    // an empty one. The unit square from (0,0) by way of (1,0) gives terms 0, 1, 1, 0, hence an
    // area of 1.
    static float signedArea(const std::vector<glm::vec2>& ring) {
        float a = 0.0f;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const glm::vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
            a += p.x * q.y - q.x * p.y;
        }
        return a * 0.5f;
    }
};

TEST_F(Generator, DefaultsAreTheDesignValues) {
    PlatformGenearator g;
    EXPECT_EQ(g.Size, glm::vec2(1, 1));
    EXPECT_EQ(g.NumberOfVertices, 20);
    EXPECT_EQ(g.Power, 4);
    EXPECT_EQ(g.RandomPower, 1.0f);
}

TEST_F(Generator, PowerTwoWithoutBumpsGivesTheEllipseCounterClockwiseFromTheRight) {
    generate({3, 2}, 24, 2, 0.0f);
    const auto& ring = terrain->Vertices;
    ASSERT_EQ(ring.size(), 24u);
    EXPECT_NEAR(ring[0].x, 3.0f, 1e-5f);
    EXPECT_NEAR(ring[0].y, 0.0f, 1e-5f);
    for (const glm::vec2 p : ring)
        EXPECT_NEAR((p.x / 3) * (p.x / 3) + (p.y / 2) * (p.y / 2), 1.0f, 1e-5f) << p.x << ", " << p.y;
    EXPECT_GT(signedArea(ring), 0.0f);
    // The terrain was rebuilt from the new ring.
    ASSERT_TRUE(terrain->mesh());
    // The bare skin has no outline to add vertices, so the fill mesh has one per ring point.
    EXPECT_EQ(terrain->mesh()->vertices.size(), 24u);
}

TEST_F(Generator, LargePowerGivesANearRectangle) {
    generate({3, 2}, 40, 64, 0.0f);
    const auto& ring = terrain->Vertices;
    // On a curve |x/3|^64 + |y/2|^64 = 1 the larger term is at least one half, so the larger ratio
    // is at least 2^(-1/64), about 0.989. The bound of 0.97 leaves some room below that.
    for (const glm::vec2 p : ring)
        EXPECT_GT(std::max(std::fabs(p.x) / 3, std::fabs(p.y) / 2), 0.97f) << "on the border of the box";
    // Its area comes close to that of the 6 x 4 box (an ellipse would cover 79 %).
    EXPECT_GT(signedArea(ring), 0.93f * 24.0f);
    EXPECT_LT(signedArea(ring), 24.0f);
}

TEST_F(Generator, BumpsMovePointsOnlyVerticallyAndGrowTowardsTopAndBottom) {
    generate({3, 2}, 24, 4, 1.0f);
    // A copy, because the next call points the terrain pointer at another object.
    const auto bumpy = terrain->Vertices;
    generate({3, 2}, 24, 4, 0.0f);
    const auto& plain = terrain->Vertices;
    bool moved = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const float s = std::sin(static_cast<float>(2 * i) * 3.1415927f / 24.0f);
        EXPECT_FLOAT_EQ(bumpy[i].x, plain[i].x);
        // The allowance follows the cube of the sine: none at point 0, about 0.354 at point 3 and
        // 1 at point 6, the top of the ring.
        EXPECT_LE(std::fabs(bumpy[i].y - plain[i].y), 2.0f * 0.5f * std::fabs(s * s * s) + 1e-5f);
        // Without one clear move the bound above would also hold for a ring with no bumps at all.
        moved = moved || std::fabs(bumpy[i].y - plain[i].y) > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(bumpy[0], plain[0]) << "no bump at the side";
}

TEST_F(Generator, NoVerticesLeaveAnEmptyTerrainMesh) {
    generate({3, 2}, 20, 4, 1.0f);
    // The mesh must hold something first, or the checks below could not tell that rebuilding
    // emptied it.
    ASSERT_FALSE(terrain->mesh()->vertices.empty());
    auto& g = *terrain->getComponent<PlatformGenearator>();
    g.NumberOfVertices = 0;
    g.Rebuild();
    EXPECT_TRUE(terrain->Vertices.empty());
    EXPECT_TRUE(terrain->mesh()->vertices.empty());
    EXPECT_EQ(terrain->mesh()->subMeshCount(), 0u);
}

TEST_F(Generator, TheSameSceneDrawsTheSameRing) {
    auto ringFrom = [&](std::uint32_t seed) {
        // Seeding comes before the generator's frame, because the bumps are drawn while the ring
        // is built.
        rt.system<SampleRandom>()->seed(seed);
        generate({3, 2}, 20, 4, 1.0f);
        return terrain->Vertices;
    };
    EXPECT_EQ(ringFrom(7), ringFrom(7));
    EXPECT_NE(ringFrom(7), ringFrom(8));
}

} // namespace
