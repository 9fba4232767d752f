/*
 * Finds live ring corners inside a triangle by walking a binary tree of bounding boxes. The
 * constructor copies the points and lets build sort their indices into leaves, with the nodes
 * stored parent first, then the whole left subtree, then the right. Removing a corner marks it
 * dead and updates counts and boxes from its leaf up to the root, and queries use both to skip
 * subtrees. Callers check usable before constructing. Queries share one scratch stack even though
 * they are const, so two of them must not run on the same tree at once.
 */
#include "bench/terrain/previous/EarBlockerTree.hpp"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr std::int32_t kLeafSize = 8;
// Differences stay below 2e18 and products below 4e36: nothing overflows a float.
constexpr float kCoordinateLimit = 1e18f;

// True when fl(fl(dx * fl(Py - oy)) - fl(dy * fl(Px - ox))) is negative for every P in the box.
inline bool edgeRejects(float ox, float oy, float dx, float dy, float xmin, float xmax, float ymin,
                        float ymax) {
    // The first term is largest at ymax when dx is not negative, else at ymin; the second is
    // smallest at xmin when dy is not negative, else at xmax. An edge from (0, 0) along (1, 0) and
    // a box with y from -2 to -1 give lmax = -1 and rmin = 0, so the box is rejected. A box
    // reaching y = 0 gives 0 < 0 and is kept, because points on an edge count as inside.
    const float lmax = dx >= 0.0f ? dx * (ymax - oy) : dx * (ymin - oy);
    const float rmin = dy >= 0.0f ? dy * (xmin - ox) : dy * (xmax - ox);
    return lmax < rmin;
}

} // namespace

// The comparisons are negated so that NaN fails too: any comparison with NaN is false. An empty
// span passes.
bool EarBlockerTree::usable(std::span<const glm::vec3> points) {
    for (const auto& p : points)
        if (!(std::fabs(p.x) <= kCoordinateLimit) || !(std::fabs(p.y) <= kCoordinateLimit)) return false;
    return true;
}

EarBlockerTree::EarBlockerTree(std::span<const glm::vec3> points) {
    const auto n = static_cast<std::int32_t>(points.size());
    points_.reserve(points.size());
    for (const auto& p : points)
        points_.emplace_back(p.x, p.y);
    order_.resize(points.size());
    for (std::int32_t i = 0; i < n; ++i)
        order_[i] = i;
    leafOf_.assign(points.size(), -1);
    alive_.assign(points.size(), 1);
    nodes_.reserve(static_cast<std::size_t>(2 * (n / kLeafSize + 1)));
    // The first node pushed is the root, so it has index 0 and parent -1. With no points the node
    // list stays empty, which findInside checks.
    if (n > 0) build(-1, 0, n);
    stack_.reserve(64);
}

// Makes the node for slots begin to end - 1 of order_, reordering those slots as it splits, and
// returns its index.
std::int32_t EarBlockerTree::build(std::int32_t parent, std::int32_t begin, std::int32_t end) {
    const auto id = static_cast<std::int32_t>(nodes_.size());
    Node node{};
    // An inverted box, so that the first point sets all four sides.
    node.xmin = node.ymin = INFINITY;
    node.xmax = node.ymax = -INFINITY;
    for (std::int32_t k = begin; k < end; ++k) {
        const glm::vec2 p = points_[order_[k]];
        node.xmin = std::min(node.xmin, p.x);
        node.xmax = std::max(node.xmax, p.x);
        node.ymin = std::min(node.ymin, p.y);
        node.ymax = std::max(node.ymax, p.y);
    }
    node.parent = parent;
    node.alive = end - begin;
    nodes_.push_back(node);
    if (end - begin <= kLeafSize) {
        nodes_[id].first = begin;
        nodes_[id].count = end - begin;
        for (std::int32_t k = begin; k < end; ++k)
            leafOf_[order_[k]] = id;
        return id;
    }
    // Split at the middle of the box's longer side: one partition pass per level. When that
    // leaves one side empty (all points on the line), split the list in half instead.
    const bool alongX = (node.xmax - node.xmin) >= (node.ymax - node.ymin);
    const float cut =
        alongX ? node.xmin + (node.xmax - node.xmin) * 0.5f : node.ymin + (node.ymax - node.ymin) * 0.5f;
    auto below = [&](std::int32_t i) { return (alongX ? points_[i].x : points_[i].y) < cut; };
    std::int32_t mid = static_cast<std::int32_t>(
        std::partition(order_.begin() + begin, order_.begin() + end, below) - order_.begin());
    // An inner node has at least 9 slots, so halving leaves at least 4 on each side and the
    // recursion ends even when all points are equal.
    if (mid == begin || mid == end) mid = begin + (end - begin) / 2;
    // The left child is pushed next and lands at id + 1, so just the right index is stored. These
    // calls can grow nodes_ and move its contents, which is why the node is reached by index
    // afterwards and not through a reference.
    build(id, begin, mid);
    const std::int32_t right = build(id, mid, end);
    nodes_[id].first = right;
    nodes_[id].count = 0;
    return id;
}

// Removing a corner twice does nothing, which keeps the live counts right.
void EarBlockerTree::remove(std::int32_t index) {
    if (!alive_[index]) return;
    alive_[index] = 0;
    // Shrink the boxes to the corners still alive, so that late, large ears skip stale space.
    // A corner strictly inside its leaf's box leaves every box as it was.
    const glm::vec2 gone = points_[index];
    Node& leaf = nodes_[leafOf_[index]];
    bool refit = !(gone.x > leaf.xmin && gone.x < leaf.xmax && gone.y > leaf.ymin && gone.y < leaf.ymax);
    --leaf.alive;
    if (refit) {
        // If no corner of the leaf is left alive, the box stays inverted; readers check the live
        // count before using it.
        leaf.xmin = leaf.ymin = INFINITY;
        leaf.xmax = leaf.ymax = -INFINITY;
        for (std::int32_t k = leaf.first; k < leaf.first + leaf.count; ++k)
            if (alive_[order_[k]]) {
                const glm::vec2 p = points_[order_[k]];
                leaf.xmin = std::min(leaf.xmin, p.x);
                leaf.xmax = std::max(leaf.xmax, p.x);
                leaf.ymin = std::min(leaf.ymin, p.y);
                leaf.ymax = std::max(leaf.ymax, p.y);
            }
    }
    // The walk goes on to the root even after the boxes stop changing, since each ancestor's count
    // must drop by one.
    for (std::int32_t id = leaf.parent; id >= 0; id = nodes_[id].parent) {
        Node& node = nodes_[id];
        --node.alive;
        if (!refit) continue;
        const Node& a = nodes_[id + 1];
        const Node& b = nodes_[node.first];
        // A child with no live corners adds nothing: with a empty and b spanning 2 to 5, the
        // parent spans 2 to 5.
        const float xmin = std::min(a.alive ? a.xmin : INFINITY, b.alive ? b.xmin : INFINITY);
        const float xmax = std::max(a.alive ? a.xmax : -INFINITY, b.alive ? b.xmax : -INFINITY);
        const float ymin = std::min(a.alive ? a.ymin : INFINITY, b.alive ? b.ymin : INFINITY);
        const float ymax = std::max(a.alive ? a.ymax : -INFINITY, b.alive ? b.ymax : -INFINITY);
        // Once a parent's box comes out the same, the boxes above it cannot change either.
        refit = xmin != node.xmin || xmax != node.xmax || ymin != node.ymin || ymax != node.ymax;
        node.xmin = xmin;
        node.xmax = xmax;
        node.ymin = ymin;
        node.ymax = ymax;
    }
}

// Expects A, B, C counter-clockwise, since a point is inside when all three cross products are
// zero or more. When several corners qualify, the one returned depends on the tree's layout and is
// not the lowest index.
std::int32_t EarBlockerTree::findInside(glm::vec2 A, glm::vec2 B, glm::vec2 C, std::int32_t skipA,
                                        std::int32_t skipB, std::int32_t skipC) const {
    if (nodes_.empty()) return -1;
    // The edge directions exactly as InsideTriangle rounds them.
    const float ax = C.x - B.x, ay = C.y - B.y;
    const float bx = A.x - C.x, by = A.y - C.y;
    const float cx = B.x - A.x, cy = B.y - A.y;
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
        const Node& node = nodes_[stack_.back()];
        const std::int32_t id = stack_.back();
        stack_.pop_back();
        if (node.alive == 0) continue;
        // One branch for all three edges: which edge rejects is unpredictable.
        const int rejected = int{edgeRejects(B.x, B.y, ax, ay, node.xmin, node.xmax, node.ymin, node.ymax)} |
                             int{edgeRejects(C.x, C.y, bx, by, node.xmin, node.xmax, node.ymin, node.ymax)} |
                             int{edgeRejects(A.x, A.y, cx, cy, node.xmin, node.xmax, node.ymin, node.ymax)};
        if (rejected != 0) continue;
        if (node.count > 0) {
            std::int32_t hit = -1;
            for (std::int32_t k = node.first; k < node.first + node.count; ++k) {
                const std::int32_t p = order_[k];
                const glm::vec2 P = points_[p];
                // InsideTriangle's arithmetic, evaluated without its early exit.
                const float c1 = ax * (P.y - B.y) - ay * (P.x - B.x);
                const float c2 = bx * (P.y - C.y) - by * (P.x - C.x);
                const float c3 = cx * (P.y - A.y) - cy * (P.x - A.x);
                // Plain & evaluates all three tests without branching; the same goes for the line
                // below, where a later match in the leaf replaces an earlier one.
                const bool inside = (c1 >= 0.0f) & (c2 >= 0.0f) & (c3 >= 0.0f);
                if (inside & (alive_[p] != 0) & (p != skipA) & (p != skipB) & (p != skipC)) hit = p;
            }
            if (hit >= 0) return hit;
        } else {
            // Pushed first, so the left child is popped and searched before the right.
            stack_.push_back(node.first);
            stack_.push_back(id + 1);
        }
    }
    return -1;
}

} // namespace tw
