// The shipped terrain_demo scene drawn offscreen by the executable: filled, textured ground with
// grass on top and rock at the walls, and no sky showing through between strips and fill.
#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace tw::test {
namespace {

// The demo's camera: centred on (0, 1), 9 units up and down, so 40 pixels per unit at 1280 x 720.
glm::ivec2 screen(glm::vec2 world) {
    return {static_cast<int>(640.0f + 40.0f * world.x), static_cast<int>(360.0f - 40.0f * (world.y - 1.0f))};
}

bool sky(const std::uint8_t* p) {
    return std::abs(p[0] - 143) + std::abs(p[1] - 212) + std::abs(p[2] - 245) < 40;
}
bool green(const std::uint8_t* p) {
    return p[1] > p[0] + 30 && p[1] > p[2] + 30;
}
bool brown(const std::uint8_t* p) {
    return p[0] > p[1] + 15 && p[1] > p[2] + 5 && p[0] > 80;
}
bool grey(const std::uint8_t* p) {
    return std::abs(p[0] - p[1]) < 20 && std::abs(p[1] - p[2]) < 25 && p[0] > 70 && p[0] < 220;
}

TEST(TerrainDemoShot, GroundIsFilledTexturedAndClosed) {
    std::random_device rd;
    const auto shot =
        std::filesystem::temp_directory_path() / ("tw-terrain-shot-" + std::to_string(rd()) + ".png");
    const std::string command = std::string(TW_TUMBLEWICK_EXE) + " --scene terrain_demo --screenshot " +
                                shot.string() + " --at-frame 5 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Image img = TextureLibrary::loadImage(shot);
    std::filesystem::remove(shot);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    auto at = [&](glm::ivec2 p) { return img.pixel(p.x, p.y); };

    // Below the floating pieces every column goes sky, then ground, and never back to sky: the grass
    // band meets the fill, and the fill has no holes at its tile joins.
    int grassOnTop = 0, columns = 0;
    for (int x = 0; x < img.width; x += 5, ++columns) {
        int y = 380;
        while (y < img.height && sky(img.pixel(x, y)))
            ++y;
        ASSERT_LT(y, img.height - 40) << "no ground in column " << x;
        bool sawGreen = false;
        for (int k = y; k < y + 24; ++k)
            sawGreen |= green(img.pixel(x, k));
        grassOnTop += sawGreen;
        for (int k = y + 16; k < img.height; ++k) // past the tips of the grass blades
            ASSERT_FALSE(sky(img.pixel(x, k))) << "sky shows through at " << x << ", " << k;
        EXPECT_TRUE(brown(img.pixel(x, img.height - 5))) << "earth fill at the bottom of column " << x;
    }
    EXPECT_GT(grassOnTop, columns * 9 / 10);

    // The rock pieces show grey stone, the ledge brown earth inside and grass on its top.
    EXPECT_TRUE(grey(at(screen({6.5f, 4.0f}))));    // the rock jaw's back
    EXPECT_TRUE(grey(at(screen({0.0f, 6.3f}))));    // the smoothed boulder
    EXPECT_TRUE(brown(at(screen({-12.0f, 3.4f})))); // the ledge's earth
    int y = screen({-12.5f, 6.5f}).y;
    const int x = screen({-12.5f, 0.0f}).x;
    while (sky(img.pixel(x, y)))
        ++y;
    EXPECT_TRUE(green(img.pixel(x, y + 4))) << "the ledge's top is grass";
    // Its left wall is rock, straddling the edge at x = -13.5.
    EXPECT_TRUE(grey(at(screen({-13.5f, 3.5f}))) || grey(at(screen({-13.45f, 3.5f}))));
}

} // namespace
} // namespace tw::test
