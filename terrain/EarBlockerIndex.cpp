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

// One edge of the triangle as InsideTriangle rounds it: origin (ox, oy), direction (dx, dy). For a
// box, the largest first term sits at ymax (dx >= 0) or ymin, the smallest second term at xmin
// (dy >= 0) or xmax.
struct Edge {
    float ox, oy, dx, dy;
    const float* ys; // the bound the first term is largest at
    const float* xs; // the bound the second term is smallest at
};

// Bit k set when no edge rejects box first + k, for 16 boxes. Packed and scalar float operations
// round alike, so both paths give the same bits.
unsigned boxesKept(const Edge (&e)[3], std::int32_t first) {
#if defined(__SSE2__)
    unsigned kept = 0;
    for (int q = 0; q < 16; q += 4) {
        __m128 reject = _mm_setzero_ps();
        for (const Edge& d : e) {
            const __m128 l =
                _mm_mul_ps(_mm_set1_ps(d.dx), _mm_sub_ps(_mm_loadu_ps(d.ys + first + q), _mm_set1_ps(d.oy)));
            const __m128 r =
                _mm_mul_ps(_mm_set1_ps(d.dy), _mm_sub_ps(_mm_loadu_ps(d.xs + first + q), _mm_set1_ps(d.ox)));
            reject = _mm_or_ps(reject, _mm_cmplt_ps(l, r));
        }
        kept |= static_cast<unsigned>(~_mm_movemask_ps(reject) & 0xf) << q;
    }
    return kept;
#else
    unsigned kept = 0;
    for (int k = 0; k < 16; ++k) {
        const std::int32_t i = first + k;
        unsigned reject = 0;
        for (const Edge& d : e)
            reject |= static_cast<unsigned>(d.dx * (d.ys[i] - d.oy) < d.dy * (d.xs[i] - d.ox));
        kept |= (reject ^ 1u) << k;
    }
    return kept;
#endif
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
    x_.assign(padded, 0.0f);
    y_.assign(padded, 0.0f);
    aliveMask_.assign(static_cast<std::size_t>(chunkCount), 0);
    for (std::int32_t i = 0; i < n; ++i) {
        x_[i] = points[i].x;
        y_[i] = points[i].y;
        aliveMask_[i / kChunk] |= 1u << (i % kChunk);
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
    const std::int32_t chunk = index / kChunk;
    const std::uint32_t bit = 1u << (index % kChunk);
    if (!(aliveMask_[chunk] & bit)) return;
    aliveMask_[chunk] &= ~bit;
    const float x = x_[index], y = y_[index];
    // A corner strictly inside its chunk's box leaves every box as it was.
    if (x > chunks_.xmin[chunk] && x < chunks_.xmax[chunk] && y > chunks_.ymin[chunk] &&
        y < chunks_.ymax[chunk])
        return;
    refitChunk(chunk);
    refitGroup(chunk / kGroup);
}

std::int32_t EarBlockerIndex::findInside(glm::vec2 A, glm::vec2 B, glm::vec2 C, std::int32_t skipA,
                                         std::int32_t skipB, std::int32_t skipC) const {
    // The edge directions exactly as InsideTriangle rounds them.
    const float ax = C.x - B.x, ay = C.y - B.y;
    const float bx = A.x - C.x, by = A.y - C.y;
    const float cx = B.x - A.x, cy = B.y - A.y;
    auto edgesOver = [&](const Boxes& b, Edge(&e)[3]) {
        e[0] = {B.x,
                B.y,
                ax,
                ay,
                ax >= 0.0f ? b.ymax.data() : b.ymin.data(),
                ay >= 0.0f ? b.xmin.data() : b.xmax.data()};
        e[1] = {C.x,
                C.y,
                bx,
                by,
                bx >= 0.0f ? b.ymax.data() : b.ymin.data(),
                by >= 0.0f ? b.xmin.data() : b.xmax.data()};
        e[2] = {A.x,
                A.y,
                cx,
                cy,
                cx >= 0.0f ? b.ymax.data() : b.ymin.data(),
                cy >= 0.0f ? b.xmin.data() : b.xmax.data()};
    };
    Edge groupEdges[3], chunkEdges[3];
    edgesOver(groups_, groupEdges);
    edgesOver(chunks_, chunkEdges);
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 Ax = _mm_set1_ps(A.x), Ay = _mm_set1_ps(A.y), Bx = _mm_set1_ps(B.x), By = _mm_set1_ps(B.y);
    const __m128 Cx = _mm_set1_ps(C.x), Cy = _mm_set1_ps(C.y);
    const __m128 ax4 = _mm_set1_ps(ax), ay4 = _mm_set1_ps(ay), bx4 = _mm_set1_ps(bx), by4 = _mm_set1_ps(by);
    const __m128 cx4 = _mm_set1_ps(cx), cy4 = _mm_set1_ps(cy);
#endif
    const auto groupSlots = static_cast<std::int32_t>(groups_.xmin.size());
    for (std::int32_t g0 = 0; g0 < groupSlots; g0 += 16) {
        unsigned groups = boxesKept(groupEdges, g0) & aliveBits(groups_, g0);
        while (groups) {
            const std::int32_t c0 = (g0 + std::countr_zero(groups)) * kGroup;
            groups &= groups - 1;
            unsigned chunks = boxesKept(chunkEdges, c0) & aliveBits(chunks_, c0);
            while (chunks) {
                const std::int32_t chunk = c0 + std::countr_zero(chunks);
                const std::int32_t first = chunk * kChunk;
                chunks &= chunks - 1;
                // InsideTriangle's arithmetic, evaluated without its early exit.
                unsigned hits = 0;
#if defined(__SSE2__)
                for (int q = 0; q < kChunk; q += 4) {
                    const __m128 px = _mm_loadu_ps(x_.data() + first + q),
                                 py = _mm_loadu_ps(y_.data() + first + q);
                    const __m128 c1 =
                        _mm_sub_ps(_mm_mul_ps(ax4, _mm_sub_ps(py, By)), _mm_mul_ps(ay4, _mm_sub_ps(px, Bx)));
                    const __m128 c2 =
                        _mm_sub_ps(_mm_mul_ps(bx4, _mm_sub_ps(py, Cy)), _mm_mul_ps(by4, _mm_sub_ps(px, Cx)));
                    const __m128 c3 =
                        _mm_sub_ps(_mm_mul_ps(cx4, _mm_sub_ps(py, Ay)), _mm_mul_ps(cy4, _mm_sub_ps(px, Ax)));
                    const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(c1, zero), _mm_cmpge_ps(c2, zero)),
                                                 _mm_cmpge_ps(c3, zero));
                    hits |= static_cast<unsigned>(_mm_movemask_ps(in)) << q;
                }
#else
                for (int k = 0; k < kChunk; ++k) {
                    const float px = x_[first + k], py = y_[first + k];
                    const float c1 = ax * (py - B.y) - ay * (px - B.x);
                    const float c2 = bx * (py - C.y) - by * (px - C.x);
                    const float c3 = cx * (py - A.y) - cy * (px - A.x);
                    hits |= (static_cast<unsigned>(c1 >= 0.0f) & static_cast<unsigned>(c2 >= 0.0f) &
                             static_cast<unsigned>(c3 >= 0.0f))
                            << k;
                }
#endif
                hits &= aliveMask_[chunk];
                for (const std::int32_t skip : {skipA, skipB, skipC})
                    if (skip >= first && skip < first + kChunk) hits &= ~(1u << (skip - first));
                if (hits) return first + std::countr_zero(hits);
            }
        }
    }
    return -1;
}

} // namespace tw
