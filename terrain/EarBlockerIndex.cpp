#include "terrain/EarBlockerIndex.hpp"
#include "terrain/EarBlockerScan.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace tw {

namespace {

// Differences stay below 2e18 and products below 4e36: nothing overflows a float.
constexpr float kCoordinateLimit = 1e18f;

} // namespace

void EarBlockerIndex::Boxes::resize(std::size_t n) {
    const std::size_t padded = (n + 15) / 16 * 16;
    xmin.assign(padded, INFINITY);
    ymin.assign(padded, INFINITY);
    xmax.assign(padded, -INFINITY);
    ymax.assign(padded, -INFINITY);
    live.assign(padded / 16, 0);
}

bool EarBlockerIndex::usable(std::span<const glm::vec3> points) {
    for (const auto& p : points)
        if (!(std::fabs(p.x) <= kCoordinateLimit) || !(std::fabs(p.y) <= kCoordinateLimit)) return false;
    return true;
}

EarBlockerIndex::EarBlockerIndex(std::span<const glm::vec3> points) {
    const auto n = static_cast<std::int32_t>(points.size());
    const std::int32_t chunkCount = (n + kChunk - 1) / kChunk;
    const std::int32_t groupCount = (chunkCount + kGroup - 1) / kGroup;
    const auto padded = static_cast<std::size_t>(chunkCount) * kChunk;
    // Chunks of corners that lie close together. A smooth ring's own order does that already:
    // eight corners in a row span a short piece of it. A jagged ring (a star, random points) is
    // instead halved along the longer side of its box, again and again, at a multiple of the
    // chunk size, so every chunk but the last is full and chunks that follow each other lie near
    // each other too (which the groups rely on). Ring order is kept when its chunk boxes are not
    // much larger than such halving would make them: squares of an even share of the ring's box.
    struct Corner {
        float x, y;
        std::int32_t id;
    };
    std::vector<Corner> order(points.size());
    for (std::int32_t i = 0; i < n; ++i)
        order[i] = {points[i].x, points[i].y, i};
    double ringSpan = 0.0, xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (std::int32_t c = 0; c < chunkCount; ++c) {
        float cxmin = INFINITY, cxmax = -INFINITY, cymin = INFINITY, cymax = -INFINITY;
        for (std::int32_t k = c * kChunk; k < std::min(n, (c + 1) * kChunk); ++k) {
            cxmin = std::min(cxmin, order[k].x);
            cxmax = std::max(cxmax, order[k].x);
            cymin = std::min(cymin, order[k].y);
            cymax = std::max(cymax, order[k].y);
        }
        ringSpan += (double(cxmax) - cxmin) + (double(cymax) - cymin);
        xmin = std::min(xmin, double(cxmin));
        xmax = std::max(xmax, double(cxmax));
        ymin = std::min(ymin, double(cymin));
        ymax = std::max(ymax, double(cymax));
    }
    const double halvedSpan = 2.0 * std::sqrt((xmax - xmin) * (ymax - ymin) * chunkCount);
    struct Range {
        std::int32_t begin, end;
    };
    std::vector<Range> todo;
    if (!(ringSpan <= 1.5 * halvedSpan)) todo.push_back({0, n});
    while (!todo.empty()) {
        const Range r = todo.back();
        todo.pop_back();
        if (r.end - r.begin <= kChunk) continue;
        float rxmin = INFINITY, rxmax = -INFINITY, rymin = INFINITY, rymax = -INFINITY;
        for (std::int32_t k = r.begin; k < r.end; ++k) {
            rxmin = std::min(rxmin, order[k].x);
            rxmax = std::max(rxmax, order[k].x);
            rymin = std::min(rymin, order[k].y);
            rymax = std::max(rymax, order[k].y);
        }
        const std::int32_t chunks = (r.end - r.begin + kChunk - 1) / kChunk;
        const std::int32_t mid = r.begin + (chunks + 1) / 2 * kChunk;
        if (rxmax - rxmin >= rymax - rymin)
            std::nth_element(order.begin() + r.begin, order.begin() + mid, order.begin() + r.end,
                             [](const Corner& a, const Corner& b) { return a.x < b.x; });
        else
            std::nth_element(order.begin() + r.begin, order.begin() + mid, order.begin() + r.end,
                             [](const Corner& a, const Corner& b) { return a.y < b.y; });
        todo.push_back({mid, r.end});
        todo.push_back({r.begin, mid});
    }
    x_.assign(padded, 0.0f);
    y_.assign(padded, 0.0f);
    id_.assign(padded, -1);
    slot_.assign(points.size(), -1);
    aliveMask_.assign(static_cast<std::size_t>(chunkCount), 0);
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t i = order[k].id;
        x_[k] = order[k].x;
        y_[k] = order[k].y;
        id_[k] = i;
        slot_[i] = k;
        aliveMask_[k / kChunk] |= 1u << (k % kChunk);
    }
    chunks_.resize(static_cast<std::size_t>(groupCount) * kGroup);
    groups_.resize(static_cast<std::size_t>(groupCount));
    for (std::int32_t c = 0; c < chunkCount; ++c)
        refitChunk(c);
    for (std::int32_t g = 0; g < groupCount; ++g)
        refitGroup(g);
}

void EarBlockerIndex::refitChunk(std::int32_t chunk) {
    float xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (std::uint32_t bits = aliveMask_[chunk]; bits; bits &= bits - 1) {
        const std::int32_t i = chunk * kChunk + std::countr_zero(bits);
        xmin = std::min(xmin, x_[i]);
        xmax = std::max(xmax, x_[i]);
        ymin = std::min(ymin, y_[i]);
        ymax = std::max(ymax, y_[i]);
    }
    chunks_.xmin[chunk] = xmin;
    chunks_.xmax[chunk] = xmax;
    chunks_.ymin[chunk] = ymin;
    chunks_.ymax[chunk] = ymax;
    const std::uint32_t bit = 1u << (chunk % 16);
    if (aliveMask_[chunk])
        chunks_.live[chunk / 16] |= bit;
    else
        chunks_.live[chunk / 16] &= ~bit;
}

void EarBlockerIndex::refitGroup(std::int32_t group) {
    float xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (std::uint32_t bits = chunks_.live[group]; bits; bits &= bits - 1) {
        const std::int32_t c = group * kGroup + std::countr_zero(bits);
        xmin = std::min(xmin, chunks_.xmin[c]);
        xmax = std::max(xmax, chunks_.xmax[c]);
        ymin = std::min(ymin, chunks_.ymin[c]);
        ymax = std::max(ymax, chunks_.ymax[c]);
    }
    groups_.xmin[group] = xmin;
    groups_.xmax[group] = xmax;
    groups_.ymin[group] = ymin;
    groups_.ymax[group] = ymax;
    const std::uint32_t bit = 1u << (group % 16);
    if (chunks_.live[group])
        groups_.live[group / 16] |= bit;
    else
        groups_.live[group / 16] &= ~bit;
}

void EarBlockerIndex::remove(std::int32_t index) {
    const std::int32_t slot = slot_[index];
    const std::int32_t chunk = slot / kChunk;
    const std::uint32_t bit = 1u << (slot % kChunk);
    if (!(aliveMask_[chunk] & bit)) return;
    aliveMask_[chunk] &= ~bit;
    const float x = x_[slot], y = y_[slot];
    // A corner strictly inside its chunk's box leaves every box as it was.
    if (x > chunks_.xmin[chunk] && x < chunks_.xmax[chunk] && y > chunks_.ymin[chunk] &&
        y < chunks_.ymax[chunk])
        return;
    refitChunk(chunk);
    // A group's box is left as it was (larger than needed, which only costs a few box tests)
    // until one of its chunks empties.
    if (!aliveMask_[chunk]) refitGroup(chunk / kGroup);
}

using namespace ear_scan;

std::int32_t EarBlockerIndex::findInside(glm::vec2 A, glm::vec2 B, glm::vec2 C, std::int32_t skipA,
                                         std::int32_t skipB, std::int32_t skipC) {
    const Triangle t = makeTriangle(A, B, C);
    Scan q;
    // Picked by index rather than by branch: the edges' signs are as good as random.
    const float* const group[4] = {groups_.xmax.data(), groups_.xmin.data(), groups_.ymin.data(),
                                   groups_.ymax.data()};
    const float* const chunk[4] = {chunks_.xmax.data(), chunks_.xmin.data(), chunks_.ymin.data(),
                                   chunks_.ymax.data()};
    for (int k = 0; k < 3; ++k) {
        const int y = 2 + static_cast<int>(t.top[k]), x = static_cast<int>(t.left[k]);
        q.groupYs[k] = group[y];
        q.groupXs[k] = group[x];
        q.chunkYs[k] = chunk[y];
        q.chunkXs[k] = chunk[x];
    }
    q.groupLive = groups_.live.data();
    q.chunkLive = chunks_.live.data();
    q.alive = aliveMask_.data();
    q.x = x_.data();
    q.y = y_.data();
    q.groupSlots = static_cast<std::int32_t>(groups_.xmin.size());

    // The three corners of the triangle never count: they are taken out for the query.
    const std::int32_t skipSlot[3] = {slot_[skipA], slot_[skipB], slot_[skipC]};
    std::uint32_t saved[3];
    for (int k = 0; k < 3; ++k)
        saved[k] = aliveMask_[skipSlot[k] / kChunk];
    for (int k = 0; k < 3; ++k)
        aliveMask_[skipSlot[k] / kChunk] &= ~(1u << (skipSlot[k] % kChunk));
#if defined(TW_EAR_SCAN_AVX)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    const std::int32_t hit = hasAvx ? scanAvx(t, q) : scan<Sse, kChunk, kGroup>(t, q);
#elif defined(__SSE2__)
    const std::int32_t hit = scan<Sse, kChunk, kGroup>(t, q);
#else
    const std::int32_t hit = scan<Scalar, kChunk, kGroup>(t, q);
#endif
    for (int k = 2; k >= 0; --k)
        aliveMask_[skipSlot[k] / kChunk] = saved[k];
    return hit >= 0 ? id_[hit] : -1;
}

} // namespace tw
