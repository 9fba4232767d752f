#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tw::ring_parts {

/// Half the shoelace sum of the ring `points[ring[0]], points[ring[1]], ...` (x and y only). Its
/// sign is exact: every product of two float coordinates is exact in double, their sum is taken
/// in double with an error bound, and only when the bound cannot settle the sign is the sum
/// recomputed exactly. A non-zero area never rounds to zero (it becomes the smallest float of its
/// sign). Rings with infinite or NaN coordinates get the plain float shoelace sum.
float area(std::span<const glm::vec3> points, std::span<const std::int32_t> ring);

/// The ring 0 .. n-1 cut at its repeated points into loops in which no point repeats.
///
/// Walking the ring, a point equal (in x and y) to one on the path walked so far closes a loop:
/// the earlier copy and everything after it. The loop is taken out, the earlier copy stays on
/// the path and the later one is dropped. Loops of fewer than three points (a doubled point, a
/// spike out and back) are left out; the path that remains is the last part. A ring without
/// repeated points comes back as one part, 0 .. n-1.
struct Parts {
    std::vector<std::int32_t> indices; // the parts' indices, one part after the other
    std::vector<std::int32_t> ends;    // where each part ends in `indices`
};
Parts split(std::span<const glm::vec3> points);

} // namespace tw::ring_parts
