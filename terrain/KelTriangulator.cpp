#include "terrain/KelTriangulator.hpp"

#include "terrain/EarBlockerIndex.hpp"
#include "terrain/RingParts.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

namespace tw {

namespace {
// The smallest positive float: a corner must turn strictly counter-clockwise to be an ear tip.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

inline bool turnsCounterClockwise(glm::vec2 A, glm::vec2 B, glm::vec2 C) {
    return !(kEpsilon > ((B.x - A.x) * (C.y - A.y)) - ((B.y - A.y) * (C.x - A.x)));
}
} // namespace

float KelTriangulator::Area(std::span<const glm::vec3> m_points) {
    std::vector<std::int32_t> ring(m_points.size());
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<std::int32_t>(i);
    return ring_parts::area(m_points, ring);
}

bool KelTriangulator::InsideTriangle(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P) {
    const float ax = C.x - B.x, ay = C.y - B.y;
    const float bx = A.x - C.x, by = A.y - C.y;
    const float cx = B.x - A.x, cy = B.y - A.y;
    const float apx = P.x - A.x, apy = P.y - A.y;
    const float bpx = P.x - B.x, bpy = P.y - B.y;
    const float cpx = P.x - C.x, cpy = P.y - C.y;

    const float aCrossBp = ax * bpy - ay * bpx;
    if (!(aCrossBp >= 0.0f)) return false;
    const float bCrossCp = bx * cpy - by * cpx;
    const float cCrossAp = cx * apy - cy * apx;
    return bCrossCp >= 0.0f && cCrossAp >= 0.0f;
}

bool KelTriangulator::Snip(std::int32_t u, std::int32_t v, std::int32_t w, std::int32_t n,
                           std::span<const std::int32_t> V, std::span<const glm::vec3> m_points) {
    const glm::vec2 A(m_points[V[u]]);
    const glm::vec2 B(m_points[V[v]]);
    const glm::vec2 C(m_points[V[w]]);
    if (!turnsCounterClockwise(A, B, C)) return false;
    for (std::int32_t p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, glm::vec2(m_points[V[p]]))) return false;
    }
    return true;
}

namespace {

// Corners that may be ears, by position in the ring: two levels of 64-bit words, so that the next
// set position is found in a few word scans however sparse the set.
class PositionSet {
public:
    explicit PositionSet(std::int32_t n)
        : words_(static_cast<std::size_t>((n + 63) / 64), ~0ull), tops_((words_.size() + 63) / 64, 0) {
        if (n % 64) words_.back() = (1ull << (n % 64)) - 1;
        for (std::size_t w = 0; w < words_.size(); ++w)
            if (words_[w]) tops_[w / 64] |= 1ull << (w % 64);
    }
    void insert(std::int32_t i) {
        const auto w = static_cast<std::size_t>(i) / 64;
        words_[w] |= 1ull << (i % 64);
        tops_[w / 64] |= 1ull << (w % 64);
    }
    void erase(std::int32_t i) {
        const auto w = static_cast<std::size_t>(i) / 64;
        words_[w] &= ~(1ull << (i % 64));
        if (!words_[w]) tops_[w / 64] &= ~(1ull << (w % 64));
    }
    /// The first position at or after `from`, else the first of all; -1 when the set is empty.
    std::int32_t nextCyclic(std::int32_t from) const {
        const std::int32_t at = after(from);
        return at >= 0 ? at : after(0);
    }

private:
    std::int32_t after(std::int32_t from) const {
        const auto w = static_cast<std::size_t>(from) / 64;
        if (w >= words_.size()) return -1;
        if (const std::uint64_t bits = words_[w] & (~0ull << (from % 64)))
            return static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
        const std::size_t following = w + 1;
        std::size_t t = following / 64;
        if (t >= tops_.size()) return -1;
        std::uint64_t bits = tops_[t] & (~0ull << (following % 64));
        while (!bits) {
            if (++t >= tops_.size()) return -1;
            bits = tops_[t];
        }
        const std::size_t word = t * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        return static_cast<std::int32_t>(word * 64 +
                                         static_cast<std::size_t>(std::countr_zero(words_[word])));
    }
    std::vector<std::uint64_t> words_, tops_;
};

// Cuts the ears of one ring of distinct points, given counter-clockwise (the work array's order),
// and appends the triangles in local indices: reversed when the ring was finished, in cutting
// order when it was not.
//
// The literal loop tries the corners in ring order, cuts the first ear it meets and goes on two
// corners further; it gives up after 2 x nv misses in a row, which happens only when no corner is
// an ear, since an ear is met within nv attempts. Whether a corner is an ear depends only on its
// two neighbours and on which corners are left, so it is known until one of those changes: the
// loop here keeps each corner's answer, re-tests a corner only when a neighbour was cut or the
// corner that blocked it is gone, and jumps straight to the next corner that is an ear or not yet
// tested. The corners cut, and the order they are cut in, are the literal loop's.
void cutEars(std::span<const glm::vec3> pts, std::vector<std::int32_t>& indices) {
    const auto n = static_cast<std::int32_t>(pts.size());
    const std::size_t first = indices.size();
    std::vector<std::int32_t> prev(pts.size()), next(pts.size());
    for (std::int32_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    std::optional<EarBlockerIndex> index;
    std::vector<std::uint8_t> alive;
    if (EarBlockerIndex::usable(pts))
        index.emplace(pts);
    else
        alive.assign(pts.size(), 1);
    auto findBlocker = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        const glm::vec2 A(pts[a]), B(pts[b]), C(pts[c]);
        if (index) return index->findInside(A, B, C, a, b, c);
        for (std::int32_t p = 0; p < n; ++p)
            if (alive[p] && p != a && p != b && p != c &&
                KelTriangulator::InsideTriangle(A, B, C, glm::vec2(pts[p])))
                return p;
        return std::int32_t{-1};
    };

    enum State : std::uint8_t { Untested, Ear, NotEar };
    std::vector<State> state(pts.size(), Untested);
    PositionSet open(n); // corners that are ears or untested
    // The corners each corner blocks, as doubly linked lists threaded through the blocked ones.
    std::vector<std::int32_t> blocker(pts.size(), -1), firstBlocked(pts.size(), -1);
    std::vector<std::int32_t> before(pts.size(), -1), after(pts.size(), -1);
    auto unlink = [&](std::int32_t c) {
        const std::int32_t b = blocker[c];
        if (b < 0) return;
        if (before[c] >= 0)
            after[before[c]] = after[c];
        else
            firstBlocked[b] = after[c];
        if (after[c] >= 0) before[after[c]] = before[c];
        blocker[c] = -1;
    };
    auto retest = [&](std::int32_t c) {
        unlink(c);
        state[c] = Untested;
        open.insert(c);
    };
    auto test = [&](std::int32_t c) {
        const std::int32_t u = prev[c], w = next[c];
        if (turnsCounterClockwise(glm::vec2(pts[u]), glm::vec2(pts[c]), glm::vec2(pts[w]))) {
            const std::int32_t by = findBlocker(u, c, w);
            if (by < 0) return state[c] = Ear;
            blocker[c] = by;
            before[c] = -1;
            after[c] = firstBlocked[by];
            if (after[c] >= 0) before[after[c]] = c;
            firstBlocked[by] = c;
        }
        open.erase(c);
        return state[c] = NotEar;
    };

    std::int32_t nv = n;
    std::int32_t from = 0; // the first corner the literal loop tries
    while (nv > 2) {
        std::int32_t v = open.nextCyclic(from);
        while (v >= 0 && state[v] != Ear && test(v) != Ear)
            v = open.nextCyclic(v + 1 < n ? v + 1 : 0);
        if (v < 0) return; // no ear left: the literal loop's misses run out
        const std::int32_t u = prev[v], w = next[v];
        indices.push_back(u);
        indices.push_back(v);
        indices.push_back(w);
        next[u] = w;
        prev[w] = u;
        open.erase(v);
        unlink(v);
        if (index)
            index->remove(v);
        else
            alive[v] = 0;
        --nv;
        retest(u);
        retest(w);
        for (std::int32_t c = firstBlocked[v]; c >= 0;) {
            const std::int32_t following = after[c];
            blocker[c] = -1;
            state[c] = Untested;
            open.insert(c);
            c = following;
        }
        firstBlocked[v] = -1;
        from = next[w];
    }
    std::reverse(indices.begin() + static_cast<std::ptrdiff_t>(first), indices.end());
}

} // namespace

// A ring whose points repeat is cut into loops without repeats first (see ring_parts::split);
// each loop is filled on its own, in its own orientation, and its triangles keep the caller's
// indices. A ring without repeats is a single loop, the ring itself.
std::vector<std::int32_t> KelTriangulator::Triangulate(std::span<const glm::vec3> points, bool& clockwise) {
    clockwise = true;
    std::vector<std::int32_t> indices;
    const auto n = static_cast<std::int32_t>(points.size());
    if (n < 3) return indices;
    clockwise = Area(points) > 0.0f;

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

} // namespace tw
