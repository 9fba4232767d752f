/*
 * Turns level ground into a grid of free and taken cells, then spreads path costs outwards from a
 * goal with Dijkstra's algorithm, so that a later lookup is little more than an array read. The
 * grid is sampled first, a field is built on it for one goal, and at() then answers for points.
 * The field keeps only a pointer to the grid, which must outlive it unchanged. Cells the search
 * never reaches stay at infinity, and at() takes that as the sign to look around them.
 */
#include "tools/solve/ProgressField.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace tw {

namespace {
constexpr float kUnreached = std::numeric_limits<float>::infinity();
constexpr double kOffGridPenalty = 40.0;
} // namespace

FreeSpace FreeSpace::sample(float x0, float y0, float x1, float y1, float cell,
                            const std::function<bool(float, float)>& solidAt) {
    FreeSpace s;
    s.x0 = x0;
    s.y0 = y0;
    s.cell = cell;
    // Rounding up covers a box that is no multiple of the cell: 10.1 units at 0.25 give 41
    // columns. The minimum of 1 keeps the later clamps valid for an empty box.
    s.width = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell)));
    s.height = std::max(1, static_cast<int>(std::ceil((y1 - y0) / cell)));
    s.solid.assign(static_cast<std::size_t>(s.width) * s.height, 0);
    for (int cy = 0; cy < s.height; ++cy)
        for (int cx = 0; cx < s.width; ++cx)
            s.solid[cy * s.width + cx] = solidAt(x0 + (cx + 0.5f) * cell, y0 + (cy + 0.5f) * cell) ? 1 : 0;
    return s;
}

ProgressField::ProgressField(const FreeSpace& space, float gx, float gy, float radius)
    : space_(&space), gx_(gx), gy_(gy), dist_(space.solid.size(), kUnreached) {
    const FreeSpace& s = space;
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    auto cellOf = [&](float v, float o, int n) {
        return std::clamp(static_cast<int>(std::floor((v - o) / s.cell)), 0, n - 1);
    };
    const int gcx = cellOf(gx, s.x0, s.width), gcy = cellOf(gy, s.y0, s.height);
    const int reach = std::max(0, static_cast<int>(std::ceil(radius / s.cell)));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int cx = gcx + dx, cy = gcy + dy;
            if (!s.freeCell(cx, cy)) continue;
            const float wx = s.x0 + (cx + 0.5f) * s.cell - gx, wy = s.y0 + (cy + 0.5f) * s.cell - gy;
            // Only diagonal offsets are tested against the radius, so a free goal cell starts at 0
            // even when the radius is 0.
            if (dx != 0 && dy != 0 && std::hypot(wx, wy) > radius) continue;
            dist_[cy * s.width + cx] = 0;
            queue.push({0.0f, cy * s.width + cx});
        }
    if (queue.empty()) {
        // The goal sits in taken space: start from the nearest free cells around it.
        for (int ring = 1; ring < 16 && queue.empty(); ++ring)
            for (int dy = -ring; dy <= ring; ++dy)
                for (int dx = -ring; dx <= ring; ++dx)
                    if (std::max(std::abs(dx), std::abs(dy)) == ring && s.freeCell(gcx + dx, gcy + dy)) {
                        const int i = (gcy + dy) * s.width + gcx + dx;
                        // The first ring with a free cell ends the search, and its cells start at
                        // the ring's distance: ring 2 at 0.25 gives 0.5.
                        dist_[i] = ring * s.cell;
                        queue.push({dist_[i], i});
                    }
    }
    // From the goal outwards: the cost of a step is that of the ball going from the new cell to the
    // one it came from.
    const float side = s.cell, up = s.cell * kClimb, down = s.cell * kDrop;
    while (!queue.empty()) {
        // Plain copies, not a structured binding: the lambda below captures them.
        const float d = queue.top().first;
        const int i = queue.top().second;
        queue.pop();
        // The queue cannot lower an entry, so a cell that gets cheaper is pushed again and its
        // older, dearer entry is dropped here.
        if (d > dist_[i]) continue;
        const int cx = i % s.width, cy = i / s.width;
        auto relax = [&](int nx, int ny, float step) {
            if (!s.freeCell(nx, ny)) return;
            const int n = ny * s.width + nx;
            if (d + step < dist_[n]) {
                dist_[n] = d + step;
                queue.push({dist_[n], n});
            }
        };
        // With 0.25 cells, a side step adds 0.25, the cell below 0.5 and the cell above 0.125.
        relax(cx - 1, cy, side);
        relax(cx + 1, cy, side);
        relax(cx, cy - 1, up);   // from below, the ball climbs to here
        relax(cx, cy + 1, down); // from above, it drops to here
    }
}

double ProgressField::at(float x, float y) const {
    const FreeSpace& s = *space_;
    const int cx = static_cast<int>(std::floor((x - s.x0) / s.cell));
    const int cy = static_cast<int>(std::floor((y - s.y0) / s.cell));
    double off = 0;
    int ix = cx, iy = cy;
    if (!s.inside(cx, cy)) {
        ix = std::clamp(cx, 0, s.width - 1);
        iy = std::clamp(cy, 0, s.height - 1);
        // The way back to the grid's edge is added to the result: three cells outside at 0.25 adds
        // 0.75.
        off = std::hypot((ix - cx) * s.cell, (iy - cy) * s.cell);
    }
    float best = dist_[iy * s.width + ix];
    for (int ring = 1; ring <= 4 && !std::isfinite(best); ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx)
                if (s.inside(ix + dx, iy + dy))
                    best = std::min(best, dist_[(iy + dy) * s.width + ix + dx] + ring * s.cell);
    // The straight line is measured from the unclamped point, so `off` is not added again.
    if (!std::isfinite(best)) return std::hypot(x - gx_, y - gy_) + kOffGridPenalty;
    return best + off;
}

} // namespace tw
