#pragma once

// The query loop of EarBlockerIndex, written once for every vector width. Each file that includes
// this gets its own copy (an unnamed namespace), so the copy built for AVX never stands in for
// the others.
#include "terrain/EarBlockerIndex.hpp"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace tw::ear_scan {

// The triangle's three edges as InsideTriangle rounds them: edge k runs from origin (ox, oy) along
// (dx, dy). Over a box, an edge's first term is largest at ymax (dx >= 0) or ymin, its second term
// smallest at xmin (dy >= 0) or xmax: `top[k]` and `left[k]` say which.
struct Triangle {
    float ox[3], oy[3], dx[3], dy[3];
    bool top[3], left[3];
};

// What a query reads: the box bounds each edge is tested at, per level, and the corners.
struct Scan {
    const float *groupYs[3], *groupXs[3], *chunkYs[3], *chunkXs[3];
    const std::uint32_t *groupLive, *chunkLive, *alive;
    const float *x, *y;
    std::int32_t groupSlots;
};

// Packed float operations round exactly as scalar ones, so every width gives the same answers.
#define TW_ALWAYS_INLINE inline __attribute__((always_inline))

namespace {

inline Triangle makeTriangle(glm::vec2 A, glm::vec2 B, glm::vec2 C) {
    Triangle t;
    const glm::vec2 origin[3] = {B, C, A}, to[3] = {C, A, B};
    for (int k = 0; k < 3; ++k) {
        t.ox[k] = origin[k].x;
        t.oy[k] = origin[k].y;
        t.dx[k] = to[k].x - origin[k].x;
        t.dy[k] = to[k].y - origin[k].y;
        t.top[k] = t.dx[k] >= 0.0f;
        t.left[k] = t.dy[k] >= 0.0f;
    }
    return t;
}

struct Scalar {
    static constexpr int width = 1;
    using V = float;
    using M = bool;
    static TW_ALWAYS_INLINE V set(float v) { return v; }
    static TW_ALWAYS_INLINE V load(const float* p) { return *p; }
    static TW_ALWAYS_INLINE V sub(V a, V b) { return a - b; }
    static TW_ALWAYS_INLINE V mul(V a, V b) { return a * b; }
    static TW_ALWAYS_INLINE M less(V a, V b) { return a < b; }
    static TW_ALWAYS_INLINE M notNegative(V a) { return a >= 0.0f; }
    static TW_ALWAYS_INLINE M none() { return false; }
    static TW_ALWAYS_INLINE M all() { return true; }
    static TW_ALWAYS_INLINE M both(M a, M b) { return a && b; }
    static TW_ALWAYS_INLINE M either(M a, M b) { return a || b; }
    static TW_ALWAYS_INLINE unsigned bits(M m) { return m ? 1u : 0u; }
};

#if defined(__SSE2__)
struct Sse {
    static constexpr int width = 4;
    using V = __m128;
    using M = __m128;
    static TW_ALWAYS_INLINE V set(float v) { return _mm_set1_ps(v); }
    static TW_ALWAYS_INLINE V load(const float* p) { return _mm_loadu_ps(p); }
    static TW_ALWAYS_INLINE V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static TW_ALWAYS_INLINE V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static TW_ALWAYS_INLINE M less(V a, V b) { return _mm_cmplt_ps(a, b); }
    static TW_ALWAYS_INLINE M notNegative(V a) { return _mm_cmpge_ps(a, _mm_setzero_ps()); }
    static TW_ALWAYS_INLINE M none() { return _mm_setzero_ps(); }
    static TW_ALWAYS_INLINE M all() { return _mm_castsi128_ps(_mm_set1_epi32(-1)); }
    static TW_ALWAYS_INLINE M both(M a, M b) { return _mm_and_ps(a, b); }
    static TW_ALWAYS_INLINE M either(M a, M b) { return _mm_or_ps(a, b); }
    static TW_ALWAYS_INLINE unsigned bits(M m) { return static_cast<unsigned>(_mm_movemask_ps(m)); }
};

#endif

// Bit j set when no edge rejects box first + j, for 16 boxes.
template <class S>
TW_ALWAYS_INLINE unsigned kept(const typename S::V (&ox)[3], const typename S::V (&oy)[3],
                               const typename S::V (&dx)[3], const typename S::V (&dy)[3],
                               const float* const (&ys)[3], const float* const (&xs)[3], std::int32_t first) {
    unsigned keep = 0;
    for (int j = 0; j < 16; j += S::width) {
        typename S::M reject = S::none();
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
            reject = S::either(reject, S::less(S::mul(dx[k], S::sub(S::load(ys[k] + first + j), oy[k])),
                                               S::mul(dy[k], S::sub(S::load(xs[k] + first + j), ox[k]))));
        keep |= S::bits(reject) << j;
    }
    return ~keep & 0xffffu;
}

// The first slot of a live corner in the triangle, or -1: group boxes, then the chunk boxes of the
// groups kept, then the corners of the chunks kept.
template <class S, int kChunk, int kGroup>
TW_ALWAYS_INLINE std::int32_t scan(const Triangle& t, const Scan& q) {
    typename S::V ox[3], oy[3], dx[3], dy[3];
    for (int k = 0; k < 3; ++k) {
        ox[k] = S::set(t.ox[k]);
        oy[k] = S::set(t.oy[k]);
        dx[k] = S::set(t.dx[k]);
        dy[k] = S::set(t.dy[k]);
    }
    for (std::int32_t g0 = 0; g0 < q.groupSlots; g0 += 16) {
        // With a single group its box holds every live corner: nothing to skip at that level.
        unsigned groups = q.groupLive[g0 / 16];
        if (q.groupSlots > 1) groups &= kept<S>(ox, oy, dx, dy, q.groupYs, q.groupXs, g0);
        while (groups) {
            const std::int32_t c0 = (g0 + __builtin_ctz(groups)) * kGroup;
            groups &= groups - 1;
            unsigned chunks = kept<S>(ox, oy, dx, dy, q.chunkYs, q.chunkXs, c0) & q.chunkLive[c0 / 16];
            while (chunks) {
                const std::int32_t chunk = c0 + __builtin_ctz(chunks);
                const std::int32_t first = chunk * kChunk;
                chunks &= chunks - 1;
                // InsideTriangle's arithmetic (edge k's cross product with P - its origin),
                // evaluated without its early exit.
                unsigned hits = 0;
                for (int j = 0; j < kChunk; j += S::width) {
                    const typename S::V px = S::load(q.x + first + j), py = S::load(q.y + first + j);
                    typename S::M in = S::all();
#pragma GCC unroll 3
                    for (int k = 0; k < 3; ++k)
                        in = S::both(in, S::notNegative(S::sub(S::mul(dx[k], S::sub(py, oy[k])),
                                                               S::mul(dy[k], S::sub(px, ox[k])))));
                    hits |= S::bits(in) << j;
                }
                hits &= q.alive[chunk];
                if (hits) return first + __builtin_ctz(hits);
            }
        }
    }
    return -1;
}

} // namespace

/// The AVX copy of scan(), in its own file built for AVX; call it only where the processor has AVX.
std::int32_t scanAvx(const Triangle& t, const Scan& q);

} // namespace tw::ear_scan
