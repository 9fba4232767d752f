// Triangulation of rings of 100, 1,000 and 5,000 points: a random star-shaped ring (mostly convex
// corners), a spiral band (mostly reflex corners, few ears) and a circle. Beside the current
// triangulator run the earlier cutting loop (same triangles, for before-and-after figures) and
// the literal algorithm. scripts/bench-earcut.py times earcut on the same rings (written out by
// `tw_bench_terrain --dump-rings DIR`).
#include "bench/terrain/TriangulateRings.hpp"
#include "bench/terrain/previous/PreviousTriangulator.hpp"
#include "tests/terrain/ReferenceTriangulator.hpp"

#include "terrain/KelTriangulator.hpp"

#include <benchmark/benchmark.h>

namespace {

using tw::bench::makeRing;
using tw::bench::shapeName;

void BM_Triangulate(benchmark::State& state) {
    const auto ring = makeRing(int(state.range(0)), int(state.range(1)));
    state.SetLabel(shapeName(int(state.range(0))));
    bool clockwise = false;
    for (auto _ : state) {
        auto tris = tw::KelTriangulator::Triangulate(ring, clockwise);
        benchmark::DoNotOptimize(tris.data());
    }
}

void BM_TriangulatePrevious(benchmark::State& state) {
    const auto ring = makeRing(int(state.range(0)), int(state.range(1)));
    state.SetLabel(shapeName(int(state.range(0))));
    bool clockwise = false;
    for (auto _ : state) {
        auto tris = tw::bench::previousTriangulate(ring, clockwise);
        benchmark::DoNotOptimize(tris.data());
    }
}

void BM_TriangulateLiteral(benchmark::State& state) {
    const auto ring = makeRing(int(state.range(0)), int(state.range(1)));
    state.SetLabel(shapeName(int(state.range(0))));
    bool clockwise = false;
    for (auto _ : state) {
        auto tris = tw::test::referenceTriangulate(ring, clockwise);
        benchmark::DoNotOptimize(tris.data());
    }
}

} // namespace

BENCHMARK(BM_Triangulate)->ArgsProduct({{0, 1, 2}, {100, 1000, 5000}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulatePrevious)->ArgsProduct({{0, 1, 2}, {100, 1000, 5000}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateLiteral)->ArgsProduct({{0, 1, 2}, {100, 1000, 5000}})->Unit(benchmark::kMicrosecond);
