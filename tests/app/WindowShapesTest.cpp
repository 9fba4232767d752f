// Offscreen screenshots of the level and the ball selection at 4:3, 21:9 and portrait: the ball and
// the ball buttons keep their round shape and a readable size whatever the window's shape. The
// pictures stay under the build folder (screenshots/) for a look.
#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

/// The bounding box of the pixels that pass `test`, inside the rows from `top` to `bottom` (fractions).
template <class Test> Box find(const Image& img, Test test, float top, float bottom) {
    Box b;
    for (int y = static_cast<int>(top * img.height); y < static_cast<int>(bottom * img.height); ++y)
        for (int x = 0; x < img.width; ++x)
            if (const std::uint8_t* p = img.pixel(x, y); test(p[0], p[1], p[2])) b.add(x, y);
    return b;
}

struct Shape {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class WindowShapes : public ::testing::TestWithParam<Shape> {
protected:
    WindowShapes() {
        scratch = fs::temp_directory_path() / ("tw-shapes-" + std::to_string(std::random_device{}()));
        fs::create_directories(scratch);
        fs::create_directories(shots);
    }
    ~WindowShapes() override { fs::remove_all(scratch); }

    Image shoot(const std::string& name, const std::string& args, int frame) {
        const Shape s = GetParam();
        const std::string file = (shots / (name + "_" + s.name() + ".png")).string();
        fs::remove(file);
        const std::string cmd = std::string(TW_TUMBLEWICK_EXE) + " " + args + " --size " + s.name() +
                                " --screenshot " + file + " --at-frame " + std::to_string(frame) +
                                " --save-db " + (scratch / (name + ".db")).string() + " > /dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Image img = TextureLibrary::loadImage(file);
        EXPECT_EQ(img.width, s.width);
        EXPECT_EQ(img.height, s.height);
        return img;
    }

    fs::path scratch;
    const fs::path shots = fs::path(TW_BINARY_DIR) / "screenshots";
};

TEST_P(WindowShapes, TheBallStaysRoundAndReadable) {
    const Image img = shoot("shape_level", "--scene ilevel1", 60);
    ASSERT_FALSE(img.empty());
    // The red ball, below the hearts of the interface.
    const Box ball = find(
        img, [](int r, int g, int b) { return r > 190 && g < 110 && b < 110; }, 0.2f, 1.0f);
    ASSERT_GT(ball.width(), 0) << "no ball in the picture";
    EXPECT_NEAR(static_cast<double>(ball.width()) / ball.height(), 1.0, 0.15) << "stretched";
    EXPECT_GE(ball.height(), 30) << "too small to follow";
    EXPECT_LE(ball.height(), img.width / 10) << "too close to see the way ahead";
}

TEST_P(WindowShapes, TheBallButtonsStayRoundAndReadable) {
    const std::string walk = (scratch / "walk.json").string();
    std::ofstream(walk) << R"({"events": [{"frame": 5, "control": "<Keyboard>/enter", "value": 1},
                                          {"frame": 6, "control": "<Keyboard>/enter", "value": 0}]})";
    const Image img = shoot("shape_balls", "--input " + walk, 230);
    ASSERT_FALSE(img.empty());
    // The third ball's button is purple.
    const Box ball = find(
        img, [](int r, int g, int b) { return b > g + 60 && r > g + 40; }, 0.0f, 1.0f);
    ASSERT_GT(ball.width(), 0) << "no purple ball button";
    EXPECT_NEAR(static_cast<double>(ball.width()) / ball.height(), 1.0, 0.15) << "stretched";
    EXPECT_GE(ball.height(), 60);
}

INSTANTIATE_TEST_SUITE_P(FourThreeUltrawideAndPortrait, WindowShapes,
                         ::testing::Values(Shape{1024, 768}, Shape{1680, 720}, Shape{720, 1280}),
                         [](const auto& test) { return test.param.name(); });

} // namespace
} // namespace tw
