// The distance still to go along a level: measured round walls, dearer upwards than downwards, and
// falling as the ball goes along the real path.
#include "tools/solve/ProgressField.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using tw::FreeSpace;
using tw::ProgressField;

// Ground up to y = 0 everywhere, plus what `extra` adds; the box is x 0…40, y -2…20.
FreeSpace ground(const std::function<bool(float, float)>& extra) {
    return FreeSpace::sample(0, -2, 40, 20, 0.25f, [&](float x, float y) { return y < 0 || extra(x, y); });
}

TEST(ProgressField, OnFlatGroundItIsTheDistanceAlongTheGround) {
    const FreeSpace space = ground([](float, float) { return false; });
    const ProgressField field(space, 35, 0.5f, 0.5f);
    EXPECT_NEAR(field.at(5, 0.5f), 30, 0.6);
    EXPECT_NEAR(field.at(20, 0.5f), 15, 0.6);
    // Up in the air the ball has to come down first, at a lower price than going up.
    EXPECT_NEAR(field.at(20, 4.5f), 15 + 4 * ProgressField::kDrop, 0.6);
    const ProgressField below(space, 5, 0.5f, 0.5f);
    EXPECT_NEAR(field.at(35, 8.5f), 8 * ProgressField::kDrop, 0.6);
    EXPECT_NEAR(below.at(5, 8.5f), 8 * ProgressField::kDrop, 0.6);
}

TEST(ProgressField, AWallIsGoneOverAndAClimbCostsMore) {
    // A wall at x 18…20 up to y 10, and a cliff top from x 30 on at y 6.
    const FreeSpace space =
        ground([](float x, float y) { return (x >= 18 && x < 20 && y < 10) || (x >= 30 && y < 6); });
    const ProgressField field(space, 35, 6.5f, 0.5f);
    const double foot = field.at(17, 0.5f), top = field.at(17, 11), beyond = field.at(22, 0.5f);
    EXPECT_GT(foot, top) << "rising up the wall is progress";
    EXPECT_LT(top, beyond) << "from the top of the wall the ball drops onto the cliff";
    EXPECT_GT(foot - beyond, 5.0) << "getting over the wall is worth more than the five units across";
    // The climb up the cliff from the far side of the wall is priced at its height times the climb.
    EXPECT_NEAR(beyond, 13 + 6 * ProgressField::kClimb, 1.5);
    // Taken space reads as the free space beside it; off the grid, the straight line and a penalty.
    EXPECT_TRUE(std::isfinite(field.at(19, 5)));
    EXPECT_GT(field.at(-50, 0.5f), field.at(1, 0.5f));
}

TEST(ProgressField, ABackTrackForASwitchIsMeasuredAlongTheWay) {
    // The goal sits on a shelf (x 10…14, y 5) reached from the right only: a wall at x 9…10 up to y 12.
    const FreeSpace space = ground([](float x, float y) {
        return (x >= 9 && x < 10 && y < 12) || (x >= 10 && x < 14 && y >= 4.5f && y < 5);
    });
    const ProgressField field(space, 12, 5.5f, 0.5f);
    EXPECT_GT(field.at(5, 0.5f), field.at(20, 0.5f)) << "left of the wall is further than right of it";
}

} // namespace
