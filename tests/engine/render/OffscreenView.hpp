// An offscreen window with a GL device for pixel tests (SDL_VIDEODRIVER=offscreen in tests).
#pragma once

#include "engine/render/GlDevice.hpp"
#include "engine/render/PngWriter.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/render/Window.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

namespace tw::test {

/// A folder of small PNG fixtures, removed afterwards.
struct TextureFolder {
    std::filesystem::path path;
    TextureFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("tw-render-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TextureFolder() { std::filesystem::remove_all(path); }
    /// Writes a w × h PNG whose pixel (x, y) (from the top left) is colour(x, y).
    template <class F> void write(const std::string& name, int w, int h, F colour) {
        tw::Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::u8vec4 c = colour(x, y);
                std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        ASSERT_TRUE(tw::PngWriter::write(img, path / name));
    }
};

struct OffscreenView {
    glm::ivec2 size{320, 180};
    std::unique_ptr<tw::Window> window;
    std::unique_ptr<tw::GlDevice> device;

    /// Opens the window and device; the test fails when no GL context can be made.
    void open(tw::TextureLibrary& textures, bool gles = false) {
        tw::WindowOptions o;
        o.width = size.x;
        o.height = size.y;
        o.vsync = false;
        o.gles = gles;
        std::string error;
        window = tw::Window::open(o, &error);
        ASSERT_TRUE(window) << error;
        size = window->drawableSize();
        device = std::make_unique<tw::GlDevice>(textures, window->gles());
    }
    ~OffscreenView() {
        device.reset();
        window.reset();
    }
};

/// The colour of pixel (x, y) from the top left.
inline glm::ivec4 at(const tw::Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

/// Whether two colours differ by at most a few steps in every channel (filtering, rounding).
inline bool near(glm::ivec4 a, glm::ivec4 b) {
    const glm::ivec4 d = glm::abs(a - b);
    return d.r <= 6 && d.g <= 6 && d.b <= 6 && d.a <= 6;
}

} // namespace tw::test

namespace glm {
inline void PrintTo(const ivec4& v, std::ostream* os) {
    *os << "(" << v.r << ", " << v.g << ", " << v.b << ", " << v.a << ")";
}
} // namespace glm
