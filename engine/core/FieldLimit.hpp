#pragma once

#include <cstddef>

namespace tw {

/// Every number content gives a field stays within this magnitude; fields whose values reach physics,
/// rendering or audio have tighter limits of their own (FieldLimit).
inline constexpr double kContentNumberLimit = 1e6;
/// Positions and points: a level is a few thousand units across, so this leaves ample room.
inline constexpr double kWorldCoordinateLimit = 1e5;
/// Sizes, radii and extents of one object.
inline constexpr double kObjectSizeLimit = 1e4;

/// A rule for a numeric field, checked when content sets it: every number in the value (each element of a
/// vector, each entry of a list) lies between `min` and `max` (above `min` when `minExclusive`), and a
/// list holds at most `maxItems` entries.
struct FieldLimit {
    double min = -kContentNumberLimit;
    double max = kContentNumberLimit;
    bool minExclusive = false;
    std::size_t maxItems = 10000;
};

namespace limit {
/// From `lo` to `hi`, both included.
constexpr FieldLimit range(double lo, double hi) {
    return FieldLimit{lo, hi, false, 10000};
}
/// Above zero, up to `hi`.
constexpr FieldLimit positive(double hi) {
    return FieldLimit{0.0, hi, true, 10000};
}
/// Zero up to `hi`.
constexpr FieldLimit nonNegative(double hi) {
    return range(0.0, hi);
}
/// World positions and points, at most `maxItems` of them in a list.
constexpr FieldLimit coordinates(std::size_t maxItems = 10000) {
    return FieldLimit{-kWorldCoordinateLimit, kWorldCoordinateLimit, false, maxItems};
}
/// Colour channels.
constexpr FieldLimit unit() {
    return range(0.0, 1.0);
}
} // namespace limit

} // namespace tw
