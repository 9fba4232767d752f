#pragma once

#include <cstdint>
#include <vector>

namespace tw {

/// RGBA pixels, 8 bits per channel, rows from the top, colour premultiplied by alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }

    /// Multiplies colour by alpha in place (images arrive with straight alpha).
    void premultiply() {
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const unsigned a = rgba[i + 3];
            for (int c = 0; c < 3; ++c)
                rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
};

} // namespace tw
