// The blocker query's loop built for AVX (this file alone is compiled with it); EarBlockerIndex
// calls it only on processors that have AVX. Nothing here may have external linkage but
// scanAvx: an inline function emitted from this file could stand in for everyone's copy.
#include "terrain/EarBlockerScan.hpp"

namespace tw::ear_scan {

namespace {

struct Avx {
    static constexpr int width = 8;
    using V = __m256;
    using M = __m256;
    static TW_ALWAYS_INLINE V set(float v) { return _mm256_set1_ps(v); }
    static TW_ALWAYS_INLINE V load(const float* p) { return _mm256_loadu_ps(p); }
    static TW_ALWAYS_INLINE V sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static TW_ALWAYS_INLINE V mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static TW_ALWAYS_INLINE M less(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static TW_ALWAYS_INLINE M notNegative(V a) { return _mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_GE_OQ); }
    static TW_ALWAYS_INLINE M none() { return _mm256_setzero_ps(); }
    static TW_ALWAYS_INLINE M all() { return _mm256_castsi256_ps(_mm256_set1_epi32(-1)); }
    static TW_ALWAYS_INLINE M both(M a, M b) { return _mm256_and_ps(a, b); }
    static TW_ALWAYS_INLINE M either(M a, M b) { return _mm256_or_ps(a, b); }
    static TW_ALWAYS_INLINE unsigned bits(M m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }
};

} // namespace

std::int32_t scanAvx(const Triangle& t, const Scan& q) {
    return scan<Avx, EarBlockerIndex::kChunk, EarBlockerIndex::kGroup>(t, q);
}

} // namespace tw::ear_scan
