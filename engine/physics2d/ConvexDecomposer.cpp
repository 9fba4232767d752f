/*
 * Turns an outline into convex pieces in stages: the ring is cleaned and made counter-clockwise,
 * cut into triangles of indices, and the triangles are joined again across shared edges. Each
 * stage relies on the one before, since the ear test and the edge matching both need
 * counter-clockwise order. Pieces stay lists of indices into the cleaned ring until the end, so
 * shared corners are matched by index and not by comparing coordinates.
 */
#include "engine/physics2d/ConvexDecomposer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <utility>

namespace tw {

namespace {

using Ring = std::span<const glm::vec2>;

// z of (b - a) x (c - b) in double: > 0 for a left (counter-clockwise) turn at b.
double turn(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double vx = double(c.x) - b.x, vy = double(c.y) - b.y;
    return ux * vy - uy * vx;
}

// A turn this small against the lengths of its two edges counts as straight.
bool straight(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // The turn equals la * lb times the sine of the angle, so the limit does not depend on the
    // ring's scale. A zero-length edge gives 0 <= 0 and counts as straight.
    const double la = glm::length(glm::dvec2(b - a)), lb = glm::length(glm::dvec2(c - b));
    return std::abs(turn(a, b, c)) <= 1e-6 * la * lb;
}

// Side of p against the directed line a→b (positive: left), scaled to be comparable with lengths².
double side(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x);
}

bool inTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Slightly negative, so a point on the border counts as inside and blocks the ear.
    const double eps = -1e-12;
    return side(a, b, p) >= eps && side(b, c, p) >= eps && side(c, a, p) >= eps;
}

bool isConvex(Ring pts, const std::vector<int>& ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 a = pts[static_cast<std::size_t>(ring[(i + n - 1) % n])];
        glm::vec2 b = pts[static_cast<std::size_t>(ring[i])];
        glm::vec2 c = pts[static_cast<std::size_t>(ring[(i + 1) % n])];
        // Rounding can make a straight corner look like a faint right turn, so only a clear one
        // makes the ring concave.
        if (turn(a, b, c) < 0 && !straight(a, b, c)) return false;
    }
    return true;
}

// Counts only corners that bend, since points along a straight side are dropped from the finished
// piece and must not use up its vertex budget.
std::size_t corners(Ring pts, const std::vector<int>& ring) {
    const std::size_t n = ring.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!straight(pts[static_cast<std::size_t>(ring[(i + n - 1) % n])],
                      pts[static_cast<std::size_t>(ring[i])],
                      pts[static_cast<std::size_t>(ring[(i + 1) % n])]))
            ++count;
    return count;
}

// Joins piece p (with edge u→w) and piece q (with edge w→u) along that edge.
std::vector<int> joinAlong(const std::vector<int>& p, const std::vector<int>& q, int u, int w) {
    // Both pieces must contain u and w. With p = {0,1,2}, q = {0,2,3}, u = 2 and w = 0, the walk
    // round p gives 0,1,2 and q adds 3, so the result is {0,1,2,3}.
    const std::size_t np = p.size(), nq = q.size();
    const std::size_t iw = static_cast<std::size_t>(std::find(p.begin(), p.end(), w) - p.begin());
    const std::size_t ju = static_cast<std::size_t>(std::find(q.begin(), q.end(), u) - q.begin());
    std::vector<int> out;
    out.reserve(np + nq - 2);
    for (std::size_t k = 0; k < np; ++k) // w … u around p
        out.push_back(p[(iw + k) % np]);
    for (std::size_t k = 1; k + 1 < nq; ++k) // after u, up to before w, around q
        out.push_back(q[(ju + k) % nq]);
    return out;
}

} // namespace

// Shoelace sum in double: the unit square taken counter-clockwise gives 2, and clockwise gives -2.
double ConvexDecomposer::doubleArea(std::span<const glm::vec2> ring) {
    double a = 0.0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = ring[i], q = ring[(i + 1) % n];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a;
}

std::vector<glm::vec2> ConvexDecomposer::cleanRing(std::span<const glm::vec2> ring, float weld) {
    std::vector<glm::vec2> out;
    out.reserve(ring.size());
    // Measured from the last point kept, not the last one read: with weld 1 and x = 0, 0.6, 1.2,
    // the middle point goes and 1.2 stays.
    for (glm::vec2 p : ring)
        if (out.empty() || glm::distance(p, out.back()) > weld) out.push_back(p);
    while (out.size() >= 2 && glm::distance(out.front(), out.back()) <= weld)
        out.pop_back();
    // Straight corners (and spikes that fold back on themselves) carry no shape.
    bool changed = true;
    // Removing a corner changes the angles at its neighbours, one of which may already have been
    // passed, so passes repeat until one removes nothing.
    while (changed && out.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < out.size() && out.size() >= 3;) {
            const std::size_t n = out.size();
            if (straight(out[(i + n - 1) % n], out[i], out[(i + 1) % n])) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (out.size() < 3) return out;
    // triangulate() takes left turns as convex, so a clockwise ring would offer it the wrong
    // corners.
    if (doubleArea(out) < 0) std::reverse(out.begin(), out.end());
    return out;
}

std::vector<std::array<int, 3>> ConvexDecomposer::triangulate(std::span<const glm::vec2> pts) {
    std::vector<std::array<int, 3>> tris;
    if (pts.size() < 3) return tris;
    std::vector<int> idx(pts.size());
    std::iota(idx.begin(), idx.end(), 0);
    auto at = [&](int i) { return pts[static_cast<std::size_t>(i)]; };

    auto isEar = [&](std::size_t i) {
        const std::size_t m = idx.size();
        const int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
        // A reflex or flat corner cannot be an ear.
        if (turn(at(a), at(b), at(c)) <= 0) return false;
        for (int j : idx) {
            if (j == a || j == b || j == c) continue;
            const glm::vec2 p = at(j);
            if (p == at(a) || p == at(b) || p == at(c)) continue; // a ring touching itself at a point
            if (inTriangle(p, at(a), at(b), at(c))) return false;
        }
        return true;
    };

    std::size_t start = 0;
    while (idx.size() > 3) {
        const std::size_t m = idx.size();
        std::size_t clip = m;
        for (std::size_t t = 0; t < m; ++t) {
            const std::size_t i = (start + t) % m;
            if (isEar(i)) {
                clip = i;
                break;
            }
        }
        if (clip == m) {
            // Not a simple ring: clip the most convex corner so that the loop still ends.
            double best = -1e300;
            for (std::size_t i = 0; i < m; ++i) {
                double t = turn(at(idx[(i + m - 1) % m]), at(idx[i]), at(idx[(i + 1) % m]));
                if (t > best) {
                    best = t;
                    clip = i;
                }
            }
        }
        const int a = idx[(clip + m - 1) % m], b = idx[clip], c = idx[(clip + 1) % m];
        // A corner clipped by the fallback may not turn left; it then leaves the ring without
        // giving a triangle, so each triangle returned is counter-clockwise.
        if (turn(at(a), at(b), at(c)) > 0) tris.push_back({a, b, c});
        idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(clip));
        // After the erase this index holds the corner that followed the clipped one; the modulo
        // wraps to 0 when the last corner was clipped.
        start = clip % idx.size();
    }
    if (turn(at(idx[0]), at(idx[1]), at(idx[2])) > 0) tris.push_back({idx[0], idx[1], idx[2]});
    return tris;
}

std::vector<std::vector<glm::vec2>> ConvexDecomposer::split(std::span<const glm::vec2> ring,
                                                            std::size_t maxVertices, float weld) {
    std::vector<std::vector<glm::vec2>> out;
    const std::vector<glm::vec2> pts = cleanRing(ring, weld);
    if (pts.size() < 3 || maxVertices < 3) return out;

    std::vector<std::vector<int>> pieces;
    for (auto& t : triangulate(pts))
        pieces.push_back({t[0], t[1], t[2]});
    std::vector<bool> alive(pieces.size(), true);
    // Neighbouring counter-clockwise pieces run along their shared edge in opposite directions, so
    // the neighbour across u→w is the owner of w→u. An edge of the outline has no reverse entry.
    std::map<std::pair<int, int>, std::size_t> owner; // directed edge → piece
    auto claimEdges = [&](std::size_t p) {
        const auto& r = pieces[p];
        for (std::size_t i = 0; i < r.size(); ++i)
            owner[{r[i], r[(i + 1) % r.size()]}] = p;
    };
    for (std::size_t p = 0; p < pieces.size(); ++p)
        claimEdges(p);

    // Greedy merging across inner diagonals (Hertel–Mehlhorn style).
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        bool merged = true;
        while (alive[p] && merged) {
            merged = false;
            // For a square, triangulate() gives {3,0,1} and {1,2,3}. Edge 1→3 of the first finds
            // 3→1 in the second, and they join as {3,0,1,2}; with maxVertices 3 they would stay
            // two triangles.
            const auto ring_ = pieces[p];
            for (std::size_t i = 0; i < ring_.size() && !merged; ++i) {
                const int u = ring_[i], w = ring_[(i + 1) % ring_.size()];
                auto it = owner.find({w, u});
                if (it == owner.end() || it->second == p || !alive[it->second]) continue;
                const std::size_t q = it->second;
                std::vector<int> joined = joinAlong(pieces[p], pieces[q], u, w);
                // Pieces that meet along more than one edge would repeat a vertex when joined
                // along just one of them, so such a join is refused.
                std::set<int> distinct(joined.begin(), joined.end());
                if (distinct.size() != joined.size() || !isConvex(pts, joined) ||
                    corners(pts, joined) > maxVertices)
                    continue;
                // The diagonal is now inside the piece, so both its directions go. claimEdges()
                // then moves the edges of q over to p, so later lookups do not end at the dead
                // piece.
                owner.erase({u, w});
                owner.erase({w, u});
                pieces[p] = std::move(joined);
                alive[q] = false;
                claimEdges(p);
                merged = true;
            }
        }
    }

    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (!alive[p]) continue;
        const auto& r = pieces[p];
        std::vector<glm::vec2> poly;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const glm::vec2 a = pts[static_cast<std::size_t>(r[(i + r.size() - 1) % r.size()])];
            const glm::vec2 b = pts[static_cast<std::size_t>(r[i])];
            const glm::vec2 c = pts[static_cast<std::size_t>(r[(i + 1) % r.size()])];
            // Straight points are dropped only now, because during merging their indices were
            // still needed to match edges with neighbours.
            if (!straight(a, b, c)) poly.push_back(b);
        }
        if (poly.size() >= 3) out.push_back(std::move(poly));
    }
    return out;
}

} // namespace tw
