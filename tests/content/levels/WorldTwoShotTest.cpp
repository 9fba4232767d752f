// Each second-world level well into its run, drawn offscreen: the red ball, the hearts, the dusk sky of
// the mesas, their banded sandstone, and nothing of the first world's blue sky or grass. The pictures
// stay under test-output/levels/worldtwo.
#include "LevelRun.hpp"
#include "ShotCheck.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <functional>

namespace {

using namespace tw::test::shot;

using tw::test::LevelRun;

// Violet to rose: more blue than green, more red than green.
const Pixel dusk = [](const std::uint8_t* p) { return p[2] > p[1] + 25 && p[0] > p[1]; };
// The sandstone's ochre bands.
const Pixel sandstone = [](const std::uint8_t* p) {
    return p[0] > 170 && p[1] >= 110 && p[1] < 185 && p[2] < 130 && p[0] > p[1] + 30;
};
const Pixel blueSky = [](const std::uint8_t* p) { return p[2] > 200 && p[1] > 170 && p[0] < 190; };
const Pixel grass = [](const std::uint8_t* p) { return p[1] > 140 && p[0] < 140 && p[2] < 120; };

struct Shot {
    const char* scene;
    int frame;
};

class WorldTwoShot : public ::testing::TestWithParam<Shot> {};

TEST_P(WorldTwoShot, MidLevelShowsTheBallUnderTheDuskSkyOnSandstone) {
    const auto [scene, frame] = GetParam();
    const MidLevelShot shot("worldtwo", scene, frame);
    const LevelRun& run = shot.run;
    const tw::Image& img = shot.img;
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    ASSERT_TRUE(shot.ball) << "the ball and the camera are watched";
    const int bx = shot.ball->x, by = shot.ball->y;
    EXPECT_GT(share(img, bx - 22, by - 22, bx + 22, by + 22, red), 0.3)
        << "the red ball at " << bx << "," << by;
    EXPECT_GT(share(img, 24, 20, 260, 90, red), 0.25) << "three hearts, top left";
    EXPECT_GT(share(img, 0, 160, 1280, 260, dusk), 0.3) << "the dusk sky";
    EXPECT_GT(share(img, 0, 0, 1280, 720, sandstone), 0.04) << "the mesas' sandstone";
    EXPECT_LT(share(img, 0, 0, 1280, 720, blueSky), 0.002) << "none of the first world's sky";
    EXPECT_LT(share(img, 0, 0, 1280, 720, grass), 0.01) << "nor its grass";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldTwoShot,
                         ::testing::Values(Shot{"slevel5", 1450}, Shot{"slevel6", 1100},
                                           Shot{"slevel7", 1300}, Shot{"slevel8", 460}, Shot{"slevel9", 900},
                                           Shot{"slevel10", 2300}),
                         [](const auto& shot) { return std::string(shot.param.scene); });

} // namespace
