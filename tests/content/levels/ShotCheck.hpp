// What the level pictures are checked with: the share of a box's pixels that pass a colour test,
// the red of the ball and the hearts, and where the ball stands on the picture.
#pragma once

#include "LevelRun.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tw::test::shot {

using Pixel = std::function<bool(const std::uint8_t*)>;

/// The share of pixels in a box (pixels, origin top left) that pass `test`.
inline double share(const tw::Image& img, int x0, int y0, int x1, int y1, const Pixel& test) {
    int hit = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            ++all;
            hit += test(img.pixel(x, y));
        }
    return all ? static_cast<double>(hit) / all : 0.0;
}

/// The ball's red and the hearts'.
inline const Pixel red = [](const std::uint8_t* p) { return p[0] > 170 && p[1] < 110 && p[2] < 110; };

/// The ball's place on a 1280 x 720 picture of the run's last frame, from the last `pose` events of
/// the ball (tag "p") and the camera (the run watches both); nothing when either is missing.
inline std::optional<glm::ivec2> ballOnScreen(const LevelRun& run) {
    nlohmann::json ball, camera;
    for (auto& e : run.of("pose"))
        (e["tag"] == "p" ? ball : camera) = e;
    if (ball.is_null() || camera.is_null()) return std::nullopt;
    const double ppu = 720.0 / 12.0; // pixels per unit at the level camera's size
    return glm::ivec2(static_cast<int>(640 + (ball["x"].get<double>() - camera["x"].get<double>()) * ppu),
                      static_cast<int>(360 - (ball["y"].get<double>() - camera["y"].get<double>()) * ppu));
}

/// A picture of `scene` at `frame`, played by its shipped timeline; kept as
/// test-output/levels/FOLDER/SCENE.png.
struct MidLevelShot {
    LevelRun run;
    tw::Image img;
    std::optional<glm::ivec2> ball; // where the ball stands on it

    MidLevelShot(const std::string& folder, const std::string& scene, int frame)
        : run(folder + "_" + scene, scene, scene + ".input.json", frame,
              "--screenshot \"" + png(folder, scene).string() + "\" --at-frame " + std::to_string(frame)),
          img(tw::TextureLibrary::loadImage(png(folder, scene).string())), ball(ballOnScreen(run)) {}

    static std::filesystem::path png(const std::string& folder, const std::string& scene) {
        const auto dir = std::filesystem::path(TW_BINARY_DIR) / "test-output" / "levels" / folder;
        std::filesystem::create_directories(dir);
        return dir / (scene + ".png");
    }
};

} // namespace tw::test::shot
