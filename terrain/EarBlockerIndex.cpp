#include "terrain/EarBlockerIndex.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

// Differences stay below 2e18 and products below 4e36: nothing overflows a float.
constexpr float kCoordinateLimit = 1e18f;

// The triangle's three edges as InsideTriangle rounds them: edge k runs from origin (ox, oy) along
// (dx, dy). Over a box, an edge's first term is largest at ymax (dx >= 0) or ymin, its second term
// smallest at xmin (dy >= 0) or xmax: `top[k]` and `left[k]` say which.
struct Triangle {
    float ox[3], oy[3], dx[3], dy[3];
    bool top[3], left[3];
#if defined(__SSE2__)
    __m128 vox[3], voy[3], vdx[3], vdy[3];
#endif
    Triangle(glm::vec2 A, glm::vec2 B, glm::vec2 C) {
        const glm::vec2 origin[3] = {B, C, A}, to[3] = {C, A, B};
        for (int k = 0; k < 3; ++k) {
            ox[k] = origin[k].x;
            oy[k] = origin[k].y;
            dx[k] = to[k].x - origin[k].x;
            dy[k] = to[k].y - origin[k].y;
            top[k] = dx[k] >= 0.0f;
            left[k] = dy[k] >= 0.0f;
#if defined(__SSE2__)
            vox[k] = _mm_set1_ps(ox[k]);
            voy[k] = _mm_set1_ps(oy[k]);
            vdx[k] = _mm_set1_ps(dx[k]);
            vdy[k] = _mm_set1_ps(dy[k]);
#endif
        }
    }
};

// Bit k set when no edge rejects box first + k, for 16 boxes. Packed and scalar float operations
// round alike, so both paths give the same bits.
inline unsigned boxesKept(const Triangle& t, const float* const (&ys)[3], const float* const (&xs)[3],
                          std::int32_t first) {
    unsigned kept = 0;
#if defined(__SSE2__)
    for (int q = 0; q < 16; q += 4) {
        __m128 reject = _mm_setzero_ps();
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const __m128 l = _mm_mul_ps(t.vdx[k], _mm_sub_ps(_mm_loadu_ps(ys[k] + first + q), t.voy[k]));
            const __m128 r = _mm_mul_ps(t.vdy[k], _mm_sub_ps(_mm_loadu_ps(xs[k] + first + q), t.vox[k]));
            reject = _mm_or_ps(reject, _mm_cmplt_ps(l, r));
        }
        kept |= static_cast<unsigned>(~_mm_movemask_ps(reject) & 0xf) << q;
    }
#else
    for (int q = 0; q < 16; ++q) {
        const std::int32_t i = first + q;
        unsigned reject = 0;
        for (int k = 0; k < 3; ++k)
            reject |= static_cast<unsigned>(t.dx[k] * (ys[k][i] - t.oy[k]) < t.dy[k] * (xs[k][i] - t.ox[k]));
        kept |= (reject ^ 1u) << q;
    }
#endif
    return kept;
}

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
    // Chunks of corners that lie close together: the ring is halved along the longer side of its
    // box, again and again, at a multiple of the chunk size, so every chunk but the last is full
    // and chunks that follow each other lie near each other too (which the groups rely on).
    struct Corner {
        float x, y;
        std::int32_t id;
    };
    std::vector<Corner> order(points.size());
    for (std::int32_t i = 0; i < n; ++i)
        order[i] = {points[i].x, points[i].y, i};
    struct Range {
        std::int32_t begin, end;
    };
    std::vector<Range> todo{{0, n}};
    while (!todo.empty()) {
        const Range r = todo.back();
        todo.pop_back();
        if (r.end - r.begin <= kChunk) continue;
        float xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (std::int32_t k = r.begin; k < r.end; ++k) {
            xmin = std::min(xmin, order[k].x);
            xmax = std::max(xmax, order[k].x);
            ymin = std::min(ymin, order[k].y);
            ymax = std::max(ymax, order[k].y);
        }
        const std::int32_t chunks = (r.end - r.begin + kChunk - 1) / kChunk;
        const std::int32_t mid = r.begin + (chunks + 1) / 2 * kChunk;
        if (xmax - xmin >= ymax - ymin)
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
    const float oldXmin = chunks_.xmin[chunk], oldXmax = chunks_.xmax[chunk];
    const float oldYmin = chunks_.ymin[chunk], oldYmax = chunks_.ymax[chunk];
    refitChunk(chunk);
    // The group's box changes only where the chunk's old box touched it, or when the chunk empties.
    const std::int32_t group = chunk / kGroup;
    if (!aliveMask_[chunk] || oldXmin == groups_.xmin[group] || oldXmax == groups_.xmax[group] ||
        oldYmin == groups_.ymin[group] || oldYmax == groups_.ymax[group])
        refitGroup(group);
}

std::int32_t EarBlockerIndex::findInside(glm::vec2 A, glm::vec2 B, glm::vec2 C, std::int32_t skipA,
                                         std::int32_t skipB, std::int32_t skipC) {
    const Triangle t(A, B, C);
    auto bounds = [&](const Boxes& b, const float*(&ys)[3], const float*(&xs)[3]) {
        for (int k = 0; k < 3; ++k) {
            ys[k] = t.top[k] ? b.ymax.data() : b.ymin.data();
            xs[k] = t.left[k] ? b.xmin.data() : b.xmax.data();
        }
    };
    const float *groupYs[3], *groupXs[3], *chunkYs[3], *chunkXs[3];
    bounds(groups_, groupYs, groupXs);
    bounds(chunks_, chunkYs, chunkXs);
    // The three corners of the triangle never count: they are taken out for the query.
    std::uint32_t* const alive = aliveMask_.data();
    const std::int32_t skipSlot[3] = {slot_[skipA], slot_[skipB], slot_[skipC]};
    std::uint32_t saved[3];
    for (int k = 0; k < 3; ++k)
        saved[k] = alive[skipSlot[k] / kChunk];
    for (int k = 0; k < 3; ++k)
        alive[skipSlot[k] / kChunk] &= ~(1u << (skipSlot[k] % kChunk));
    auto restore = [&] {
        for (int k = 2; k >= 0; --k)
            alive[skipSlot[k] / kChunk] = saved[k];
    };
    const auto groupSlots = static_cast<std::int32_t>(groups_.xmin.size());
    for (std::int32_t g0 = 0; g0 < groupSlots; g0 += 16) {
        // With a single group its box holds every live corner: nothing to skip at that level.
        unsigned groups = aliveBits(groups_, g0);
        if (groupSlots > 1) groups &= boxesKept(t, groupYs, groupXs, g0);
        while (groups) {
            const std::int32_t c0 = (g0 + std::countr_zero(groups)) * kGroup;
            groups &= groups - 1;
            unsigned chunks = boxesKept(t, chunkYs, chunkXs, c0) & aliveBits(chunks_, c0);
            while (chunks) {
                const std::int32_t chunk = c0 + std::countr_zero(chunks);
                const std::int32_t first = chunk * kChunk;
                chunks &= chunks - 1;
                // InsideTriangle's arithmetic (edge k's cross product with P - its origin),
                // evaluated without its early exit.
                unsigned hits = 0;
#if defined(__SSE2__)
                const __m128 zero = _mm_setzero_ps();
                for (int q = 0; q < kChunk; q += 4) {
                    const __m128 px = _mm_loadu_ps(x_.data() + first + q),
                                 py = _mm_loadu_ps(y_.data() + first + q);
                    __m128 in = _mm_castsi128_ps(_mm_set1_epi32(-1));
#pragma GCC unroll 3
                    for (int k = 0; k < 3; ++k) {
                        const __m128 c = _mm_sub_ps(_mm_mul_ps(t.vdx[k], _mm_sub_ps(py, t.voy[k])),
                                                    _mm_mul_ps(t.vdy[k], _mm_sub_ps(px, t.vox[k])));
                        in = _mm_and_ps(in, _mm_cmpge_ps(c, zero));
                    }
                    hits |= static_cast<unsigned>(_mm_movemask_ps(in)) << q;
                }
#else
                for (int q = 0; q < kChunk; ++q) {
                    const float px = x_[first + q], py = y_[first + q];
                    unsigned in = 1;
                    for (int k = 0; k < 3; ++k)
                        in &= static_cast<unsigned>(t.dx[k] * (py - t.oy[k]) - t.dy[k] * (px - t.ox[k]) >=
                                                    0.0f);
                    hits |= in << q;
                }
#endif
                hits &= alive[chunk];
                if (hits) {
                    restore();
                    return id_[first + std::countr_zero(hits)];
                }
            }
        }
    }
    restore();
    return -1;
}

} // namespace tw
