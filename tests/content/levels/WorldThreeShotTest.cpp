// Each third-world level mid-run, drawn offscreen by the executable, checked by colour for the
// world's look: the red ball, the hearts, the dusk sky of the backdrop, snow and frozen earth or ice
// below, and none of the first world's grass and brown earth. The pictures stay under
// test-output/levels/world3.
#include "WorldThreeShot.hpp"
#include "LevelRun.hpp"
#include "ShotCheck.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <functional>

namespace {

using namespace tw::test::shot;

using tw::test::LevelRun;
using tw::test::WorldThreeShot;
using tw::test::WorldThreeShotCase;

// The dusk sky and the far peaks: blue well over green, green hardly over red (the first world's sky
// has green far over red).
const Pixel dusk = [](const std::uint8_t* p) { return p[2] > p[1] + 35 && p[1] < p[0] + 40 && p[2] > 100; };
const Pixel snow = [](const std::uint8_t* p) { return p[0] > 205 && p[1] > 215 && p[2] > 225; };
// Frozen earth (slate blue) or clear ice (pale cyan): blue over red, unlike any brown or green. Looked
// for in the lower half only, where the backdrop shows its lighter ridges and snowfield, not the
// deep blue of the sky's top.
const Pixel frozen = [](const std::uint8_t* p) {
    const bool slate = p[2] > p[1] + 20 && p[2] > p[0] + 25 && p[2] < 140 && p[0] < 90;
    const bool ice = p[2] > p[0] + 50 && p[1] > p[0] + 30 && p[0] > 100 && p[0] < 200;
    return slate || ice;
};
const Pixel grass = [](const std::uint8_t* p) { return p[1] > 140 && p[0] < 140 && p[2] < 120; };
const Pixel earth = [](const std::uint8_t* p) {
    return p[0] > 90 && p[0] < 170 && p[1] > 50 && p[1] < 120 && p[2] < 80;
};

} // namespace

TEST_P(WorldThreeShot, MidLevelShowsTheBallTheDuskSkyAndFrozenGround) {
    const auto [scene, frame] = GetParam();
    const MidLevelShot shot("world3", scene, frame);
    const LevelRun& run = shot.run;
    const tw::Image& img = shot.img;
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    ASSERT_TRUE(shot.ball) << "the ball and the camera are watched";
    const int bx = shot.ball->x, by = shot.ball->y;
    EXPECT_GT(share(img, bx - 20, by - 20, bx + 20, by + 20, red), 0.3)
        << "the red ball at " << bx << "," << by;
    EXPECT_GT(share(img, 24, 20, 260, 90, red), 0.25) << "three hearts, top left";
    EXPECT_GT(share(img, 0, 100, 1280, 300, dusk), 0.3) << "the dusk sky above";
    EXPECT_GT(share(img, 0, 0, 1280, 720, snow), 0.005) << "snow or frost along the ground's edges";
    EXPECT_GT(share(img, 0, 360, 1280, 720, frozen), 0.1) << "frozen earth or ice below";
    EXPECT_LT(share(img, 0, 0, 1280, 720, grass), 0.002) << "no grass of the first world";
    EXPECT_LT(share(img, 0, 0, 1280, 720, earth), 0.01) << "nor its brown earth";
}

INSTANTIATE_TEST_SUITE_P(
    FirstHalf, WorldThreeShot,
    ::testing::Values(WorldThreeShotCase{"clevel16", 600}, WorldThreeShotCase{"clevel17", 620},
                      WorldThreeShotCase{"clevel18", 640}, WorldThreeShotCase{"clevel19", 900},
                      WorldThreeShotCase{"clevel20", 560}, WorldThreeShotCase{"clevel21", 420},
                      WorldThreeShotCase{"clevel22", 640}, WorldThreeShotCase{"clevel23", 500}),
    [](const auto& test) { return std::string(test.param.scene); });
