// The triangulator as it was before its cutting loop kept each corner's answer: the literal
// loop's walk over every corner, with a box tree over the corners for the blocker test. Kept for
// the benchmark's before-and-after figures.
#include "bench/terrain/previous/PreviousTriangulator.hpp"

#include "bench/terrain/previous/EarBlockerTree.hpp"
#include "terrain/KelTriangulator.hpp"
#include "terrain/RingParts.hpp"

#include <algorithm>
#include <limits>
#include <optional>

namespace tw::bench {

namespace {
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
constexpr std::int32_t kTreeThreshold = 48;

inline bool turnsCounterClockwise(glm::vec2 A, glm::vec2 B, glm::vec2 C) {
    return !(kEpsilon > ((B.x - A.x) * (C.y - A.y)) - ((B.y - A.y) * (C.x - A.x)));
}

// Cuts the ears of one ring of distinct points, given counter-clockwise (the work array's order),
// and appends the triangles in local indices: reversed when the ring was finished, in cutting
// order when it was not.
//
// The cutting loop runs on a circular list in place of the shifted work array: after a cut the
// array's next search position holds the corner that followed the removed one, and after a miss
// it moves on by one, which is exactly "next in the ring" either way. The ear test asks a box tree
// for blockers instead of scanning every corner; both give the same answer (see EarBlockerTree).
void cutEars(std::span<const glm::vec3> pts, std::vector<std::int32_t>& indices) {
    const auto n = static_cast<std::int32_t>(pts.size());
    std::vector<std::int32_t> next(pts.size());
    for (std::int32_t i = 0; i < n; ++i)
        next[i] = (i + 1) % n;

    std::optional<EarBlockerTree> tree;
    std::vector<std::uint8_t> alive;
    if (n > kTreeThreshold && EarBlockerTree::usable(pts))
        tree.emplace(pts);
    else
        alive.assign(pts.size(), 1);
    auto isAlive = [&](std::int32_t p) { return tree ? tree->alive(p) : alive[p] != 0; };
    auto findBlocker = [&](glm::vec2 A, glm::vec2 B, glm::vec2 C, std::int32_t a, std::int32_t b,
                           std::int32_t c) {
        if (tree) return tree->findInside(A, B, C, a, b, c);
        for (std::int32_t p = 0; p < n; ++p)
            if (alive[p] && p != a && p != b && p != c &&
                KelTriangulator::InsideTriangle(A, B, C, glm::vec2(pts[p])))
                return p;
        return std::int32_t{-1};
    };
    // The corner that last blocked the ear at each tip, with the neighbours it was tried with. The
    // test depends on those four points only, so while all of them stand the ear stays blocked.
    struct Blocked {
        std::int32_t u = -1, w = -1, by = -1;
    };
    std::vector<Blocked> lastBlock(pts.size());

    const std::size_t first = indices.size();
    std::int32_t nv = n;
    std::int32_t count = 2 * nv;
    std::int32_t at = nv - 1; // the corner at the work array's last position
    while (nv > 2) {
        if (count <= 0) return;
        --count;
        const std::int32_t u = at, v = next[u], w = next[v];
        const glm::vec2 A(pts[u]), B(pts[v]), C(pts[w]);
        bool ear = turnsCounterClockwise(A, B, C);
        if (ear) {
            Blocked& last = lastBlock[v];
            if (last.u == u && last.w == w && isAlive(last.by)) {
                ear = false;
            } else if (const std::int32_t by = findBlocker(A, B, C, u, v, w); by >= 0) {
                last = {u, w, by};
                ear = false;
            }
        }
        if (ear) {
            indices.push_back(u);
            indices.push_back(v);
            indices.push_back(w);
            next[u] = w;
            if (tree)
                tree->remove(v);
            else
                alive[v] = 0;
            --nv;
            count = 2 * nv;
            at = w;
        } else {
            at = v;
        }
    }
    std::reverse(indices.begin() + static_cast<std::ptrdiff_t>(first), indices.end());
}

} // namespace

std::vector<std::int32_t> previousTriangulate(std::span<const glm::vec3> points, bool& clockwise) {
    clockwise = true;
    std::vector<std::int32_t> indices;
    const auto n = static_cast<std::int32_t>(points.size());
    if (n < 3) return indices;
    clockwise = KelTriangulator::Area(points) > 0.0f;

    const ring_parts::Parts parts = ring_parts::split(points);
    indices.reserve(static_cast<std::size_t>(3 * (n - 2)));
    std::vector<std::int32_t> work; // the part in counter-clockwise order, as caller indices
    std::vector<glm::vec3> local;
    std::vector<std::int32_t> cut;
    std::size_t begin = 0;
    for (const std::int32_t end : parts.ends) {
        const std::span<const std::int32_t> part(parts.indices.data() + begin,
                                                 static_cast<std::size_t>(end) - begin);
        begin = static_cast<std::size_t>(end);
        const bool ccw = part.size() == points.size() ? clockwise : ring_parts::area(points, part) > 0.0f;
        work.assign(part.begin(), part.end());
        if (!ccw) std::reverse(work.begin(), work.end());
        local.clear();
        for (const std::int32_t i : work)
            local.push_back(points[static_cast<std::size_t>(i)]);
        cut.clear();
        cutEars(local, cut);
        for (const std::int32_t i : cut)
            indices.push_back(work[static_cast<std::size_t>(i)]);
    }
    return indices;
}

} // namespace tw::bench
