// The executable's screenshot of the playground: drawn offscreen, showing the simulated state.
#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace tw::test {
namespace {

struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("tw-shot-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

int run(const std::string& args) {
    return std::system((std::string(TW_TUMBLEWICK_EXE) + " " + args + " > /dev/null").c_str());
}

std::string slurp(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The last pose event of `tag` in a trace file.
nlohmann::json lastPose(const std::string& trace, const std::string& tag) {
    std::ifstream in(trace);
    std::string line;
    nlohmann::json last;
    while (std::getline(in, line)) {
        auto e = nlohmann::json::parse(line);
        if (e["ev"] == "pose" && e["tag"] == tag) last = e;
    }
    return last;
}

bool reddish(const std::uint8_t* p) {
    return p[0] > 150 && p[0] > p[1] + 60 && p[0] > p[2] + 60;
}

TEST(PlaygroundShot, ShowsTheBallWhereTheSimulationPutsIt) {
    Scratch s;
    {
        std::ofstream(s.path("right.json"))
            << R"({"events": [{"frame": 10, "control": "<Keyboard>/rightArrow", "value": 1},
                          {"frame": 70, "control": "<Keyboard>/rightArrow", "value": 0}]})";
    }
    const std::string common =
        " --scene playground --input " + s.path("right.json") + " --watch p --watch MainCamera";
    ASSERT_EQ(run("--screenshot " + s.path("shot.png") + " --at-frame 360 --save-db " + s.path("a.db") +
                  " --trace " + s.path("shot.jsonl") + common),
              0);
    ASSERT_EQ(run("--headless --frames 360 --save-db " + s.path("b.db") + " --trace " +
                  s.path("plain.jsonl") + common),
              0);
    // Drawing changes nothing in the simulation: the two runs trace the same events.
    EXPECT_EQ(slurp(s.path("shot.jsonl")), slurp(s.path("plain.jsonl")));

    const Image img = TextureLibrary::loadImage(s.path("shot.png"));
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            const std::uint8_t* p = img.pixel(x, y);
            colours.insert(p[0] | (p[1] << 8) | (p[2] << 16));
        }
    EXPECT_GT(colours.size(), 200u) << "a blank or flat picture";

    const nlohmann::json ball = lastPose(s.path("shot.jsonl"), "p");
    const nlohmann::json camera = lastPose(s.path("shot.jsonl"), "MainCamera");
    ASSERT_FALSE(ball.is_null());
    ASSERT_FALSE(camera.is_null());
    EXPECT_GT(ball["x"].get<float>(), 3.0f) << "the ball rolled right";
    // The camera follows in frame handlers, after the traced steps: with the ball come to rest it
    // rests too, so the traced poses are where the picture shows them.
    EXPECT_LT(std::abs(ball["vx"].get<float>()), 0.05f);
    const float pixelsPerUnit = 720.0f / 11.0f; // the playground camera's size is 5.5
    auto screen = [&](float dx, float dy) {
        const float x = 640.0f + (ball["x"].get<float>() + dx - camera["x"].get<float>()) * pixelsPerUnit;
        const float y = 360.0f - (ball["y"].get<float>() + dy - camera["y"].get<float>()) * pixelsPerUnit;
        return img.pixel(static_cast<int>(x), static_cast<int>(y));
    };
    // Around the middle of the ball, clear of its face, is the red body; a ball width away is not.
    int body = 0, beside = 0;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        body += reddish(screen(0.36f * std::cos(a), 0.36f * std::sin(a)));
        beside += reddish(screen(1.1f * std::cos(a), 1.1f * std::sin(a)));
    }
    EXPECT_GE(body, 6);
    EXPECT_EQ(beside, 0);
}

TEST(PlaygroundShot, UnwritableFileEndsWithAClearError) {
    Scratch s;
    EXPECT_EQ(run("--scene playground --screenshot /nonexistent-dir/shot.png --at-frame 2 --save-db " +
                  s.path("a.db") + " 2>/dev/null"),
              2 << 8);
}

} // namespace
} // namespace tw::test
