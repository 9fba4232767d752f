// The executable's offscreen picture of the terrain sample once the replay has won it.
#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the game as a separate process and judges it only by its exit code and the picture it
// leaves, counting pixels in colour ranges instead of comparing with a stored image.
TEST(TerrainSampleShot, ShowsTheGroundTheRunnerAndTheWinMessage) {
    const fs::path dir = fs::path(TW_BINARY_DIR) / "test-output" / "terrain-sample-shot";
    // An old picture must not be left here, or it could be loaded in place of a new one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "shot.png";
    auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    const std::string cmd = quoted(TW_TUMBLEWICK_EXE) + " --scene terrain_sample --input " +
                            quoted(fs::path(TW_CONTENT_DIR) / "replays" / "terrain_sample.input.json") +
                            " --screenshot " + quoted(shot) + " --at-frame 440 --save-db " +
                            quoted(dir / "save.db") + " > " + quoted(dir / "out.txt") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    const tw::Image img = tw::TextureLibrary::loadImage(shot.string());
    // The size is fixed first because the counts and the middle of the screen, (640, 360), depend
    // on it.
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    int runner = 0, rock = 0, text = 0;
    // Every second pixel of every second row is read, a quarter of the picture, so the least count
    // of 5000 for rock stands for about 20000 pixels.
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2) {
            const std::uint8_t* p = img.pixel(x, y);
            const int r = p[0], g = p[1], b = p[2];
            runner += r > 200 && g > 80 && g < 150 && b < 90;                          // the orange body
            rock += std::abs(r - g) < 16 && std::abs(g - b) < 20 && r > 90 && r < 190; // grey stone
            // "WIN!" in light text over the middle of the screen.
            text += r > 235 && g > 235 && b > 235 && std::abs(x - 640) < 100 && std::abs(y - 360) < 60;
        }
    EXPECT_GT(runner, 100) << "the runner";
    EXPECT_GT(rock, 5000) << "the goal's rock ground";
    EXPECT_GT(text, 200) << "the win message";
}

} // namespace
