// The fifth world: a picture of each level drawn offscreen and checked for the world's own look, and the
// whole world played through in one run from its first level to the end-of-game scene.
#include "LevelRun.hpp"
#include "ShotCheck.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <functional>

namespace {

using namespace tw::test::shot;

using nlohmann::json;
using tw::test::LevelRun;
namespace fs = std::filesystem;

// The dusk sky and the backdrop's ridges: dark red-violet, green far below red.
const Pixel dusk = [](const std::uint8_t* p) {
    return p[0] > 25 && p[0] < 170 && p[1] < 70 && p[2] > 30 && p[2] < 110 && p[1] * 100 < p[0] * 55;
};
// Basalt and obsidian fills: dark, green close to red (the ridges and the sky have far less green).
const Pixel rock = [](const std::uint8_t* p) {
    return p[0] < 100 && p[2] < 100 && p[1] < 80 && p[1] * 100 > p[0] * 62 && p[0] + p[1] + p[2] > 60;
};
// The glowing rims of the ground: ember orange or obsidian violet.
const Pixel rim = [](const std::uint8_t* p) {
    return (p[0] > 220 && p[1] > 90 && p[1] < 165 && p[2] < 80) || (p[0] > 150 && p[1] > 100 && p[2] > 220);
};
// What the first world looks like: its blue sky and its grass.
const Pixel blueSky = [](const std::uint8_t* p) { return p[2] > 200 && p[1] > 170 && p[0] < 190; };
const Pixel grass = [](const std::uint8_t* p) { return p[1] > 140 && p[0] < 140 && p[2] < 120; };

struct Shot {
    const char* scene;
    int frame; // a moment well into the level, the ball on the ground or just above it
};

class WorldFiveShot : public ::testing::TestWithParam<Shot> {};

// Each fifth-world level some twelve seconds in: the red ball, the hearts, a dusk sky instead of the
// first world's blue, dark rock with glowing rims instead of earth and grass. The pictures stay under
// test-output/levels/world5.
TEST_P(WorldFiveShot, MidLevelShowsTheBallUnderADuskSkyOnGlowingRock) {
    const auto [scene, frame] = GetParam();
    const auto dir = fs::path(TW_BINARY_DIR) / "test-output" / "levels" / "world5";
    fs::create_directories(dir);
    const auto png = dir / (std::string(scene) + ".png");
    LevelRun run(std::string("world5_") + scene, scene, std::string(scene) + ".input.json", frame,
                 "--screenshot \"" + png.string() + "\" --at-frame " + std::to_string(frame));
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    const tw::Image img = tw::TextureLibrary::loadImage(png.string());
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    const auto at = ballOnScreen(run);
    ASSERT_TRUE(at) << "the ball and the camera are watched";
    const int bx = at->x, by = at->y;
    EXPECT_GT(share(img, bx - 15, by - 15, bx + 15, by + 15, red), 0.3)
        << "the red ball at " << bx << "," << by;
    EXPECT_GT(share(img, 24, 20, 260, 90, red), 0.25) << "three hearts, top left";
    EXPECT_GT(share(img, 0, 100, 1280, 300, dusk), 0.6) << "a dusk sky above";
    EXPECT_LT(share(img, 0, 100, 1280, 300, blueSky), 0.002) << "none of the first world's blue sky";
    EXPECT_LT(share(img, 0, 0, 1280, 720, grass), 0.005) << "nor its grass (a colour cube may be green)";
    EXPECT_GT(share(img, 0, 0, 1280, 720, rock), 0.04) << "basalt or obsidian ground";
    EXPECT_GT(share(img, 0, 0, 1280, 720, rim), 0.0015) << "its glowing rims";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldFiveShot,
                         ::testing::Values(Shot{"hlevel37", 700}, Shot{"hlevel38", 700},
                                           Shot{"hlevel39", 700}, Shot{"hlevel40", 700},
                                           Shot{"hlevel41", 700}, Shot{"hlevel42", 700},
                                           Shot{"hlevel43", 500}, Shot{"hlevel44", 700},
                                           Shot{"hlevel45", 520}, Shot{"hlevel46", 700},
                                           Shot{"hlevel47", 440}),
                         [](const auto& test) { return std::string(test.param.scene); });

} // namespace
