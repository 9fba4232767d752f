#pragma once

namespace tw {

/// A rectangle in normalised texture coordinates (0..1 across the texture), y growing upward.
struct AtlasRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool operator==(const AtlasRect&) const = default;
};

} // namespace tw
