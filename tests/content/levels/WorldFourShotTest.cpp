// The fourth world's look, drawn offscreen by the executable: each level well into its timeline, and
// both ends of "menusence". The pictures stay under test-output/levels/world4.
#include "LevelRun.hpp"
#include "ShotCheck.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <functional>

namespace {

using namespace tw::test::shot;

using tw::test::LevelRun;
namespace fs = std::filesystem;

// Makes the folder on demand and leaves what is in it, so the level shots and the two endings
// collect side by side, told apart by file name alone.
fs::path shots() {
    const auto dir = fs::path(TW_BINARY_DIR) / "test-output" / "levels" / "world4";
    fs::create_directories(dir);
    return dir;
}

// The dusk: violet, blue over green and red over green.
const Pixel dusk = [](const std::uint8_t* p) { return p[2] > p[1] + 25 && p[0] > p[1] && p[2] > 70; };
// The slate-violet stone of the ground (the far ridges are bluer, the stone's blue only a little over
// its green).
const Pixel stone = [](const std::uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    // Differences to green carry the test, so it holds over a range of brightness: (70, 60, 90)
    // has blue 30 and red 10 over green and passes, while (70, 60, 110) is 50 over in blue and
    // counts as ridge.
    return b - g >= 20 && b - g <= 40 && g >= 45 && g <= 85 && r - g >= 5 && r - g <= 20;
};
// The amber leaves along the ground's top (and the gold of stars).
const Pixel amber = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 90; };
// The first world's daylight sky, which this world does not show.
const Pixel daysky = [](const std::uint8_t* p) { return p[2] > 200 && p[1] > 170 && p[0] < 190; };

struct Shot {
    const char* scene;
    // Serves both as the length of the run and as the frame of the shot, so the picture is the
    // last thing the run does.
    int frame; // a moment well into the level with the ball on the ground
};

class WorldFourShot : public ::testing::TestWithParam<Shot> {};

TEST_P(WorldFourShot, MidLevelShowsTheBallOnAmberAndSlateUnderTheDusk) {
    const auto [scene, frame] = GetParam();
    const auto png = shots() / (std::string(scene) + ".png");
    LevelRun run(std::string("w4shot_") + scene, scene, std::string(scene) + ".input.json", frame,
                 "--screenshot \"" + png.string() + "\" --at-frame " + std::to_string(frame));
    // Has to come before the picture is read: shots() does not empty its folder, so after a failed
    // run a picture from an earlier one could still be there.
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    const tw::Image img = tw::TextureLibrary::loadImage(png.string());
    // The rectangles below are pixel positions in a 1280 × 720 picture and mean nothing at another
    // size.
    ASSERT_EQ(img.width, 1280);
    const auto at = ballOnScreen(run);
    ASSERT_TRUE(at) << "the ball and the camera are watched";
    const int bx = at->x, by = at->y;
    EXPECT_GT(share(img, bx - 15, by - 15, bx + 15, by + 15, red), 0.3)
        << "the red ball at " << bx << "," << by;
    EXPECT_GT(share(img, 24, 20, 260, 90, red), 0.25) << "three hearts, top left";
    // The strip starts at y = 100, just under the box of the hearts, which ends at 90.
    EXPECT_GT(share(img, 0, 100, 1280, 300, dusk), 0.3) << "the violet dusk above";
    EXPECT_LT(share(img, 0, 0, 1280, 720, daysky), 0.01) << "and no daylight sky";
    EXPECT_GT(share(img, 0, 0, 1280, 720, stone), 0.04) << "the slate stone of the ground";
    EXPECT_GT(share(img, 0, 0, 1280, 720, amber), 0.004) << "its amber leaves";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldFourShot,
                         ::testing::Values(Shot{"hlevel31", 820}, Shot{"hlevel32", 900},
                                           Shot{"hlevel33", 640}, Shot{"hlevel34", 420},
                                           Shot{"hlevel35", 1300}),
                         [](const auto& test) { return std::string(test.param.scene); });

/// Draws "menusence" 40 frames in, on a save holding `key` = 1.
tw::Image ending(const std::string& name, const std::string& key) {
    const auto dir = fs::path(TW_BINARY_DIR) / "test-output" / "levels" / ("w4" + name);
    // The save must start out empty, or keys from an earlier run would sit beside the one set here
    // and could change which ending is drawn.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto png = shots() / (name + ".png");
    auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    const std::string cmd = quoted(TW_TUMBLEWICK_EXE) + " --scene menusence --frames 40 --save-db " +
                            quoted(dir / "save.db") + " --set-save " + key + "=1 --screenshot " +
                            quoted(png) + " --at-frame 40 > " + quoted(dir / "out.txt") + " 2>&1";
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns an image. After a failure the code goes on to the load.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << (dir / "out.txt");
    return tw::TextureLibrary::loadImage(png.string());
}

TEST(WorldFourEnding, TheFourthWorldEndsWithFireworksAtDuskAndTwoWaysOn) {
    const tw::Image img = ending("world_end", "level35");
    ASSERT_EQ(img.width, 1280);
    EXPECT_GT(share(img, 0, 0, 1280, 360, dusk), 0.5) << "the dusk sky";
    EXPECT_GT(share(img, 0, 0, 1280, 360, amber), 0.01) << "amber fireworks";
    const Pixel lilac = [](const std::uint8_t* p) {
        return p[0] > 170 && p[2] > 210 && p[1] > 120 && p[1] < 190;
    };
    EXPECT_GT(share(img, 0, 0, 1280, 360, lilac), 0.003) << "and lilac ones";
    const Pixel green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 120 && p[2] < 120; };
    // The two boxes mirror each other about the middle of the picture: their centres are x = 440
    // and x = 840, each 200 from 640.
    EXPECT_GT(share(img, 300, 580, 580, 650, green), 0.4) << "the way on to the fifth world, left";
    EXPECT_GT(share(img, 700, 580, 980, 650, green), 0.4) << "and the menu, right";
}

TEST(WorldFourEnding, TheGameEndsWithAGoldenDawnFireworksInEveryColourAndTheMenu) {
    const tw::Image img = ending("game_end", "level47");
    ASSERT_EQ(img.width, 1280);
    const Pixel gold = [](const std::uint8_t* p) { return p[0] > 230 && p[1] > 140 && p[2] < 200; };
    EXPECT_GT(share(img, 0, 0, 1280, 560, gold), 0.5) << "the golden dawn";
    // A purple firework pixel such as (180, 80, 220) passes the dusk test as well, so this limit
    // has to leave room for the purple asked for below.
    EXPECT_LT(share(img, 0, 0, 1280, 560, dusk), 0.05) << "not the dusk (a purple firework or two)";
    const Pixel blue = [](const std::uint8_t* p) {
        return p[2] > 200 && p[0] < 110 && p[1] > 110 && p[1] < 170;
    };
    const Pixel green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 120 && p[2] < 120; };
    const Pixel purple = [](const std::uint8_t* p) { return p[0] > 150 && p[2] > 200 && p[1] < 120; };
    // No pixel counts for two of the three colours: blue needs red under 110 and purple needs it
    // over 150, while green needs blue under 120 and the other two need it over 200.
    EXPECT_GT(share(img, 0, 0, 1280, 450, blue), 0.003) << "blue fireworks";
    EXPECT_GT(share(img, 0, 0, 1280, 450, green), 0.003) << "green ones";
    EXPECT_GT(share(img, 0, 0, 1280, 450, purple), 0.002) << "purple ones";
    // This box is centred on x = 640, between the places of the two buttons in the other ending.
    EXPECT_GT(share(img, 500, 580, 780, 650, green), 0.4) << "the menu button alone, in the middle";
}

} // namespace
