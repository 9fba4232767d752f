/*
 * Checks that ConvexDecomposer turns a ring of points into convex pieces that together have the
 * area of the ring. The main test runs one set of checks over several shapes, using the sum of the
 * piece areas to notice gaps or overlaps. The others cover rings without area and the clean-up of
 * a ring's points.
 */
#include "engine/physics2d/ConvexDecomposer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tw {
namespace {

using Ring = std::vector<glm::vec2>;

// Takes the cross product of each pair of neighbouring edges; a left turn is positive. Zero fails
// too, so a piece may not keep a corner on a straight line.
bool convexCcw(const Ring& r) {
    for (std::size_t i = 0; i < r.size(); ++i) {
        glm::vec2 a = r[i], b = r[(i + 1) % r.size()], c = r[(i + 2) % r.size()];
        float z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (z <= 0.0f) return false;
    }
    return true;
}

struct Case {
    std::string name;
    Ring ring;
    double area;
    std::size_t maxPieces;
};

TEST(ConvexDecomposer, PiecesAreConvexSmallAndCoverTheRing) {
    // A comb: a spine with five teeth, 22 corners, deeply concave.
    Ring comb{{0, 0}, {10, 0}, {10, 1}};
    // Goes from the rightmost tooth to the left, keeping the ring counter-clockwise. The first
    // tooth begins at (10, 1) again, so the ring also contains a repeated point.
    for (int t = 4; t >= 0; --t) {
        float x = 2.0f * static_cast<float>(t);
        comb.insert(comb.end(), {{x + 2.0f, 1}, {x + 2.0f, 3}, {x + 1.0f, 3}, {x + 1.0f, 1}});
    }
    comb.push_back({0, 1});
    const std::vector<Case> cases{
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0, 1},
        {"clockwise U with a closing point and a straight corner",
         {{-2, 0},
          {-2, 3},
          {-1.5f, 3},
          {-1.5f, 0.5f},
          {0, 0.5f},
          {1.5f, 0.5f},
          {1.5f, 3},
          {2, 3},
          {2, 0},
          {-2, 0}},
         4.0 * 3.0 - 3.0 * 2.5,
         4},
        {"comb", comb, 10.0 * 1.0 + 5 * 2.0, 12},
        {"circle of 40 points", {}, 0.0, 12},
    };
    // Taken by copy because the circle's ring and area are filled in here.
    for (Case c : cases) {
        if (c.ring.empty()) {
            for (int i = 0; i < 40; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / 40.0f;
                c.ring.push_back({std::cos(a), std::sin(a)});
            }
            // Uses the area of the 40-sided polygon itself, which is slightly less than that of a
            // true circle.
            c.area = ConvexDecomposer::doubleArea(c.ring) / 2.0;
        }
        SCOPED_TRACE(c.name);
        auto pieces = ConvexDecomposer::split(c.ring, 8);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(pieces.size(), c.maxPieces);
        double total = 0.0;
        for (auto& p : pieces) {
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(convexCcw(p));
            total += ConvexDecomposer::doubleArea(p) / 2.0;
        }
        // The expected area is positive even for the clockwise ring, since the pieces come out
        // counter-clockwise.
        EXPECT_NEAR(total, c.area, 1e-4);
    }
}

TEST(ConvexDecomposer, DegenerateRingsGiveNothing) {
    // Points on one line, too few points and a single repeated point: none of them encloses an
    // area.
    EXPECT_TRUE(ConvexDecomposer::split(Ring{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 8).empty());
    EXPECT_TRUE(ConvexDecomposer::split(Ring{{0, 0}, {1, 1}}, 8).empty());
    EXPECT_TRUE(ConvexDecomposer::split(Ring{{0, 0}, {0, 0}, {0, 0}}, 8).empty());
}

TEST(ConvexDecomposer, CleanRingTurnsCounterClockwiseAndDropsRepeats) {
    Ring r =
        ConvexDecomposer::cleanRing(Ring{{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0.5f}, {1, 0}, {0, 0}}, 1e-4f);
    // Of seven points, the repeated (0, 1), the closing (0, 0) and the straight corner (1, 0.5)
    // go, which leaves four.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_GT(ConvexDecomposer::doubleArea(r), 0.0);
}

} // namespace
} // namespace tw
