// The third world's levels 24 to 30 drawn offscreen by the executable, each at the moment its first
// crate has dropped into the slot of its plate: the red ball beside it, the crate in the slot, the hearts,
// and the world's frozen ground under its dusk sky. The pictures stay under test-output/levels/world3b.
#include "LevelRun.hpp"
#include "ShotCheck.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <functional>

namespace {

using namespace tw::test::shot;

using tw::test::LevelRun;

// The crate's planks (#c8843a) and their dark edges.
const Pixel crate = [](const std::uint8_t* p) {
    return p[0] > 90 && p[0] < 225 && p[1] > 40 && p[1] < 160 && p[2] < 90 && p[0] > p[1] + 30;
};
// The third world's look: a dusk sky with snowy peaks, frozen earth under a rim of snow.
const Pixel dusk = [](const std::uint8_t* p) { return p[2] > 140 && p[2] > p[0] + 50 && p[0] < 140; };
const Pixel frozen = [](const std::uint8_t* p) {
    return p[0] < 70 && p[1] < 80 && p[2] > 70 && p[2] < 120 && p[2] > p[0] + 25;
};
const Pixel snow = [](const std::uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 240; };

struct OnScreen {
    int x, y;
};

/// Where a world point lands in the 1280 × 720 picture: the camera shows 12 units across its height.
OnScreen onScreen(double x, double y, const nlohmann::json& camera) {
    const double ppu = 720.0 / 12.0;
    return {static_cast<int>(640 + (x - camera["x"].get<double>()) * ppu),
            static_cast<int>(360 - (y - camera["y"].get<double>()) * ppu)};
}

class WorldThreeBShot : public ::testing::TestWithParam<const char*> {};

TEST_P(WorldThreeBShot, TheFirstCrateLiesInItsSlotBesideTheBall) {
    const std::string scene = GetParam();
    // A first run finds when the first crate presses its plate; the shot is taken a little later, while
    // the ball waits beside it for the door.
    int frame = -1;
    {
        LevelRun probe("w3b_probe_" + scene, scene, scene + ".input.json", 2400, "--headless");
        ASSERT_EQ(probe.status, 0) << (probe.dir / "out.txt");
        const long long pressed = probe.firstFrame([](const nlohmann::json& e) {
            return e["ev"] == "sound" && e["clip"] == "button" && e["source"] == "PressurePlate";
        });
        ASSERT_GT(pressed, 0) << "the replay rolls a crate onto a plate";
        frame = static_cast<int>(pressed) + 20;
    }
    const auto dir = std::filesystem::path(TW_BINARY_DIR) / "test-output" / "levels" / "world3b";
    std::filesystem::create_directories(dir);
    const auto png = dir / (scene + ".png");
    LevelRun run("w3b_shot_" + scene, scene, scene + ".input.json", frame,
                 "--watch box --screenshot \"" + png.string() + "\" --at-frame " + std::to_string(frame));
    ASSERT_EQ(run.status, 0) << (run.dir / "out.txt");
    const tw::Image img = tw::TextureLibrary::loadImage(png.string());
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // The last poses before the shot: the ball, the camera and the crate nearest the ball.
    nlohmann::json ball, camera, box;
    for (auto& e : run.of("pose")) {
        if (e["tag"] == "p") ball = e;
        if (e["tag"] == "MainCamera") camera = e;
    }
    ASSERT_FALSE(ball.is_null());
    ASSERT_FALSE(camera.is_null());
    for (auto& e : run.of("pose"))
        if (e["tag"] == "box" && e["frame"] == ball["frame"] &&
            (box.is_null() || std::abs(e["x"].get<double>() - ball["x"].get<double>()) <
                                  std::abs(box["x"].get<double>() - ball["x"].get<double>())))
            box = e;
    ASSERT_FALSE(box.is_null());
    EXPECT_LT(std::abs(box["x"].get<double>() - ball["x"].get<double>()), 2.5) << "the crate is by the ball";
    EXPECT_LT(box["y"].get<double>(), ball["y"].get<double>() - 0.6) << "and down in its slot";

    const OnScreen b = onScreen(ball["x"], ball["y"], camera);
    EXPECT_GT(share(img, b.x - 15, b.y - 15, b.x + 15, b.y + 15, red), 0.4)
        << "the red ball at " << b.x << "," << b.y;
    const OnScreen c = onScreen(box["x"], box["y"], camera);
    EXPECT_GT(share(img, c.x - 18, c.y - 18, c.x + 18, c.y + 18, crate), 0.5)
        << "the crate at " << c.x << "," << c.y;
    EXPECT_GT(share(img, 24, 20, 260, 90, red), 0.25) << "three hearts, top left";
    EXPECT_GT(share(img, 0, 100, 1280, 300, dusk), 0.5) << "the dusk sky above";
    EXPECT_GT(share(img, 0, 0, 1280, 720, frozen), 0.15) << "the frozen earth";
    EXPECT_GT(share(img, 0, 0, 1280, 720, snow), 0.01) << "and its snow";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldThreeBShot,
                         ::testing::Values("clevel24", "clevel25", "clevel26", "clevel27", "clevel28",
                                           "clevel29", "clevel30"),
                         [](const auto& test) { return std::string(test.param); });

} // namespace
