// A picture of ilevel1 mid-run, drawn offscreen by the executable: ground, ball, stars, hearts, star bar.
#include "LevelRun.hpp"
#include "ShotCheck.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <functional>

namespace {

using namespace tw::test::shot;

using tw::test::LevelRun;

const Pixel gold = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 140 && p[2] < 90; };
const Pixel earth = [](const std::uint8_t* p) {
    return p[0] > 90 && p[0] < 170 && p[1] > 50 && p[1] < 120 && p[2] < 80;
};
const Pixel grass = [](const std::uint8_t* p) { return p[1] > 140 && p[0] < 140 && p[2] < 120; };

TEST(LevelShot, Level1MidRunShowsGroundBallStarsHeartsAndTheStarBar) {
    // The shot is taken while "star" holds 8 to 10 (the bar a little over half full), a few frames after
    // the replay reaches it: a first run finds that frame, so the test follows the replay as it is solved.
    int frame = -1;
    {
        LevelRun probe("shotframe", "ilevel1", "ilevel1.input.json", 600, "--headless");
        ASSERT_EQ(probe.status, 0) << (probe.dir / "out.txt");
        std::vector<std::pair<long long, int>> writes;
        for (auto& e : probe.of("save_write"))
            if (e["key"] == "star") writes.emplace_back(e["frame"].get<long long>(), e["value"].get<int>());
        for (std::size_t i = 0; i + 1 < writes.size() && frame < 0; ++i)
            if (writes[i].second >= 8 && writes[i].second <= 10 && writes[i + 1].first - writes[i].first >= 3)
                frame = static_cast<int>(writes[i].first) + 2;
        ASSERT_GT(frame, 0) << "the replay holds 8 to 10 stars for a few frames";
    }
    LevelRun run(
        "shot", "ilevel1", "ilevel1.input.json", frame,
        "--screenshot \"" +
            (std::filesystem::path(TW_BINARY_DIR) / "test-output" / "levels" / "shot" / "ilevel1.png")
                .string() +
            "\" --at-frame " + std::to_string(frame));
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    const tw::Image img = tw::TextureLibrary::loadImage((run.dir / "ilevel1.png").string());
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Where the ball is on screen: the camera shows 12 units across the 720 pixels of height.
    const auto at = ballOnScreen(run);
    ASSERT_TRUE(at) << "the ball and the camera are watched";
    const int bx = at->x, by = at->y;
    EXPECT_GT(share(img, bx - 20, by - 20, bx + 20, by + 20, red), 0.4)
        << "the red ball at " << bx << "," << by;

    EXPECT_GT(share(img, 24, 20, 260, 90, red), 0.25) << "three hearts, top left";
    EXPECT_GT(share(img, 470, 35, 650, 65, gold), 0.3) << "the filled part of the star bar";
    EXPECT_LT(share(img, 700, 35, 820, 65, gold), 0.05) << "and its empty rest";
    EXPECT_GT(share(img, 0, 560, 1280, 720, earth), 0.4) << "the terrain's earth";
    EXPECT_GT(share(img, 0, 440, 1280, 560, grass), 0.02) << "its grass outline";
    EXPECT_GT(share(img, 0, 150, 1280, 560, gold), 0.0015) << "stars ahead";
}

TEST(LevelShot, Level1FinishCheersWithConfettiAndCountsTheStarsUp) {
    // 43 frames after the ball passes the finish the confetti flies and the bar has filled; a first run
    // finds when the replay gets there.
    int frame = -1;
    {
        LevelRun probe("finishframe", "ilevel1", "ilevel1.input.json", 700, "--headless");
        ASSERT_EQ(probe.status, 0) << (probe.dir / "out.txt");
        const long long done = probe.saveFrame("level1", 1);
        ASSERT_GT(done, 0) << "the replay completes the level";
        frame = static_cast<int>(done) + 43;
    }
    LevelRun run(
        "finish", "ilevel1", "ilevel1.input.json", frame,
        "--screenshot \"" +
            (std::filesystem::path(TW_BINARY_DIR) / "test-output" / "levels" / "finish" / "ilevel1.png")
                .string() +
            "\" --at-frame " + std::to_string(frame));
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    ASSERT_GE(run.saveFrame("level1", 1), 0) << "the level was completed";
    const tw::Image img = tw::TextureLibrary::loadImage((run.dir / "ilevel1.png").string());
    ASSERT_EQ(img.width, 1280);
    // By hue, as the confetti fades: pink is red over green with some blue; teal is green over red
    // with blue close behind (the sky has more blue than green, the hills and grass far less).
    const Pixel pink = [](const std::uint8_t* p) { return p[0] > p[1] + 35 && p[2] > p[1] + 20; };
    const Pixel teal = [](const std::uint8_t* p) {
        return p[1] > p[0] + 80 && p[2] < p[1] && p[2] > p[0] + 60;
    };
    EXPECT_GT(share(img, 0, 90, 1280, 480, pink), 0.002) << "pink confetti in the sky";
    EXPECT_GT(share(img, 0, 90, 1280, 480, teal), 0.002) << "and teal";
    EXPECT_GT(share(img, 470, 35, 760, 65, gold), 0.3) << "the level's stars counted up on the bar";
}

} // namespace

namespace {

struct Shot {
    const char* scene;
    int frame; // a moment well into the level (each frame up to it is drawn)
};

class WorldOneShot : public ::testing::TestWithParam<Shot> {};

// Each first-world level some ten seconds in: the red ball on screen, sky above, earth and
// grass below, the hearts and the star bar on top. The pictures stay under test-output/levels/shots.
TEST_P(WorldOneShot, MidLevelShowsTheBallTheSkyAndTheGround) {
    const auto [scene, frame] = GetParam();
    const MidLevelShot shot("shots", scene, frame);
    const LevelRun& run = shot.run;
    const tw::Image& img = shot.img;
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    ASSERT_EQ(img.width, 1280);
    ASSERT_TRUE(shot.ball) << "the ball and the camera are watched";
    const int bx = shot.ball->x, by = shot.ball->y;
    EXPECT_GT(share(img, bx - 15, by - 15, bx + 15, by + 15, red), 0.4)
        << "the red ball at " << bx << "," << by;
    EXPECT_GT(share(img, 24, 20, 260, 90, red), 0.25) << "three hearts, top left";
    const Pixel sky = [](const std::uint8_t* p) { return p[2] > 200 && p[1] > 170 && p[0] < 190; };
    EXPECT_GT(share(img, 0, 100, 1280, 300, sky), 0.2) << "sky above";
    EXPECT_GT(share(img, 0, 0, 1280, 720, earth), 0.05) << "the terrain's earth";
    EXPECT_GT(share(img, 0, 0, 1280, 720, grass), 0.01) << "and its grass";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldOneShot,
                         ::testing::Values(Shot{"ilevel6", 500}, Shot{"ilevel7", 600}, Shot{"ilevel8", 650},
                                           Shot{"ilevel9", 620}, Shot{"ilevel10", 640}, Shot{"ilevel11", 620},
                                           Shot{"ilevel12", 600}, Shot{"ilevel13", 600},
                                           Shot{"ilevel14", 800}),
                         [](const auto& test) { return std::string(test.param.scene); });

} // namespace
