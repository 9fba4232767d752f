// Offscreen screenshots of each menu panel, reached by scripted clicks as a player would. The
// pictures are kept under the build folder (screenshots/) for a look after a CI run.
#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tw::test {
namespace {

struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        dir = std::filesystem::temp_directory_path() /
              ("tw-menushot-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

const std::filesystem::path kShots = std::filesystem::path(TW_BINARY_DIR) / "screenshots";

// The player's way through the menu: play, the third ball, on to the levels.
constexpr const char* kWalk = R"({"events": [{"frame": 10, "click": "#playbutton"},
                                            {"frame": 220, "click": "#ball3"},
                                            {"frame": 230, "click": "#nextbutton"}]})";

/// Runs the game to `frame` (walking the menu unless `extra` names another scene) and reads its picture.
Image shoot(const Scratch& s, const std::string& name, int frame, const std::string& extra = {}) {
    std::filesystem::create_directories(kShots);
    std::ofstream(s.path("walk.json")) << kWalk;
    const std::string file = (kShots / (name + ".png")).string();
    std::filesystem::remove(file);
    const std::string input =
        extra.find("--scene") == std::string::npos ? " --input " + s.path("walk.json") : "";
    const std::string cmd = std::string(TW_TUMBLEWICK_EXE) + input + " --screenshot " + file +
                            " --at-frame " + std::to_string(frame) + " --save-db " + s.path(name + ".db") +
                            " " + extra + " > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return TextureLibrary::loadImage(file);
}

struct Rgb {
    int r, g, b;
};
Rgb at(const Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
}
std::string show(Rgb c) {
    std::ostringstream o;
    o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    return o.str();
}
bool green(Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}
bool yellow(Rgb c) {
    return c.r > 200 && c.g > 170 && c.b < 140;
}
bool purple(Rgb c) {
    return c.b > c.g + 60 && c.r > c.g + 40;
}
bool grey(Rgb c) {
    return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 25 && c.r > 90 && c.r < 190;
}
bool white(Rgb c) {
    return c.r > 220 && c.g > 220 && c.b > 220;
}
bool dim(Rgb c) {
    return c.r + c.g + c.b < 3 * 110;
}
double brightness(const Image& img) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height; y += 8)
        for (int x = 0; x < img.width; x += 8, ++n) {
            Rgb c = at(img, x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / n;
}

#define EXPECT_COLOUR(pred, img, x, y)                                                                       \
    EXPECT_TRUE(pred(at(img, x, y))) << #pred " at " << x << "," << y << ": " << show(at(img, x, y))

TEST(MenuScreens, StartScreen) {
    Scratch s;
    const Image img = shoot(s, "menu_start", 5);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_COLOUR(green, img, 560, 360); // the play button
    EXPECT_COLOUR(white, img, 640, 360); // its arrow
    EXPECT_GT(brightness(img), 120.0);
}

TEST(MenuScreens, LoadingScreen) {
    Scratch s;
    const Image img = shoot(s, "menu_loading", 100, "--ads placeholder");
    EXPECT_COLOUR(white, img, 640, 270); // the spinner's lead dot
    EXPECT_COLOUR(grey, img, 20, 600);   // the rectangle banners, only while loading
    EXPECT_COLOUR(grey, img, 1260, 600);
    EXPECT_COLOUR(dim, img, 640, 100); // the dimmed loading screen covers the sky
}

TEST(MenuScreens, BallSelectionWithTheThirdBallChosen) {
    Scratch s;
    const Image img = shoot(s, "menu_balls", 225, "--ads placeholder");
    EXPECT_COLOUR(green, img, 20, 600);   // the banners went with the loading screen
    EXPECT_COLOUR(purple, img, 790, 330); // the third ball shows skin slot 4
    EXPECT_COLOUR(yellow, img, 790, 218); // its marker ring
    EXPECT_FALSE(yellow(at(img, 190, 218)))
        << "the first ball's marker is hidden: " << show(at(img, 190, 218));
}

TEST(MenuScreens, LevelSelectionShowsLockedAndUnlockedLevels) {
    Scratch s;
    const Image img = shoot(s, "menu_levels", 440, "--set-save level1=1");
    EXPECT_COLOUR(yellow, img, 145, 215); // level 1, open as placed
    EXPECT_COLOUR(yellow, img, 275, 215); // level 2, opened by "level1"
    EXPECT_COLOUR(grey, img, 405, 215);   // level 3, still locked
}

TEST(MenuScreens, EndOfAWorld) {
    Scratch s;
    const Image img = shoot(s, "menusence", 5, "--scene menusence");
    EXPECT_COLOUR(yellow, img, 600, 250); // the trophy
    EXPECT_COLOUR(green, img, 520, 630);  // the button back to the menu
}

} // namespace
} // namespace tw::test
