#pragma once

#include "terrain/KelTriangulator.hpp"

#include <algorithm>
#include <vector>

namespace tw::test {

/// The ear-clipping loop written out literally (shifted work array, full Snip scans): the
/// yardstick that KelTriangulator::Triangulate must match bit for bit.
inline std::vector<std::int32_t> referenceTriangulate(std::span<const glm::vec3> points, bool& clockwise) {
    std::vector<glm::vec3> pts(points.begin(), points.end());
    clockwise = true;
    std::vector<std::int32_t> out;
    const auto n = static_cast<std::int32_t>(pts.size());
    if (n < 3) return out;
    std::vector<std::int32_t> V(pts.size());
    if (KelTriangulator::Area(pts) > 0) {
        clockwise = true;
        for (std::int32_t i = 0; i < n; ++i)
            V[i] = i;
    } else {
        clockwise = false;
        for (std::int32_t i = 0; i < n; ++i)
            V[i] = n - 1 - i;
    }
    std::int32_t nv = n, count = 2 * nv;
    for (std::int32_t v = nv - 1; nv > 2;) {
        if (count <= 0) return out;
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
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace tw::test
