#pragma once

#include "terrain/KelTriangulator.hpp"
#include "terrain/RingParts.hpp"

#include <algorithm>
#include <vector>

namespace tw::test {

/// The ear-clipping loop written out literally on a work array V of point indices (shifted on
/// every cut, full Snip scans); appends the triangles, reversed when the loop finished.
inline void literalCut(std::span<const glm::vec3> pts, std::vector<std::int32_t> V,
                       std::vector<std::int32_t>& out) {
    const std::size_t first = out.size();
    std::int32_t nv = static_cast<std::int32_t>(V.size()), count = 2 * nv;
    for (std::int32_t v = nv - 1; nv > 2;) {
        if (count <= 0) return;
        --count;
        std::int32_t u = v < nv ? v : 0;
        v = u + 1 < nv ? u + 1 : 0;
        std::int32_t w = v + 1 < nv ? v + 1 : 0;
        if (KelTriangulator::Snip(u, v, w, nv, V, pts)) {
            out.push_back(V[u]);
            out.push_back(V[v]);
            out.push_back(V[w]);
            for (std::int32_t s = v, t = v + 1; t < nv; ++s, ++t)
                V[s] = V[t];
            --nv;
            count = 2 * nv;
        }
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

/// The yardstick that KelTriangulator::Triangulate must match bit for bit: the ring cut at its
/// repeated points, each loop put counter-clockwise by its exact area and cut literally.
inline std::vector<std::int32_t> referenceTriangulate(std::span<const glm::vec3> points, bool& clockwise) {
    clockwise = true;
    std::vector<std::int32_t> out;
    if (points.size() < 3) return out;
    clockwise = KelTriangulator::Area(points) > 0;
    const ring_parts::Parts parts = ring_parts::split(points);
    std::size_t begin = 0;
    for (const std::int32_t end : parts.ends) {
        std::vector<std::int32_t> V(parts.indices.begin() + static_cast<std::ptrdiff_t>(begin),
                                    parts.indices.begin() + end);
        begin = static_cast<std::size_t>(end);
        if (!(ring_parts::area(points, V) > 0)) std::reverse(V.begin(), V.end());
        literalCut(points, std::move(V), out);
    }
    return out;
}

/// The orientation as the shoelace sum in float on absolute coordinates gives it: wrong for
/// small rings far from the origin.
inline float floatShoelaceArea(std::span<const glm::vec3> pts) {
    float A = 0.0f;
    for (std::size_t p = pts.size() - 1, q = 0; q < pts.size(); p = q++)
        A += pts[p].x * pts[q].y - pts[q].x * pts[p].y;
    return A * 0.5f;
}

/// The whole ring cut literally, oriented by the float shoelace sum and without treating repeated
/// points: what the triangulator gave before those two were mended.
inline std::vector<std::int32_t> floatOrientedTriangulate(std::span<const glm::vec3> points,
                                                          bool& clockwise) {
    clockwise = true;
    std::vector<std::int32_t> out;
    const auto n = static_cast<std::int32_t>(points.size());
    if (n < 3) return out;
    clockwise = floatShoelaceArea(points) > 0;
    std::vector<std::int32_t> V(points.size());
    for (std::int32_t i = 0; i < n; ++i)
        V[i] = clockwise ? i : n - 1 - i;
    literalCut(points, std::move(V), out);
    return out;
}

} // namespace tw::test
