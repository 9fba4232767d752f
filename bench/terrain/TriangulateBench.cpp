// Triangulation of rings of 100, 1,000 and 5,000 points: a random star-shaped ring (mostly convex
// corners), a spiral band (mostly reflex corners, few ears) and a circle; the literal algorithm
// runs beside the fast one for comparison.
#include "tests/terrain/ReferenceTriangulator.hpp"
#include "tests/terrain/RingShapes.hpp"

#include "terrain/KelTriangulator.hpp"

#include <benchmark/benchmark.h>

namespace {

std::vector<glm::vec3> makeRing(int shape, int n) {
    std::mt19937 rng(12345);
    switch (shape) {
    case 0:
        return tw::test::starRing(rng, n);
    case 1:
        return tw::test::spiralRing(n, 4.0f);
    default: {
        std::vector<glm::vec3> ring;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * float(i) / float(n);
            ring.emplace_back(std::cos(a), std::sin(a), 0.0f);
        }
        return ring;
    }
    }
}

const char* shapeName(int shape) {
    return shape == 0 ? "star" : shape == 1 ? "spiral" : "circle";
}

void BM_Triangulate(benchmark::State& state) {
    const auto ring = makeRing(int(state.range(0)), int(state.range(1)));
    state.SetLabel(shapeName(int(state.range(0))));
    bool clockwise = false;
    for (auto _ : state) {
        auto tris = tw::KelTriangulator::Triangulate(ring, clockwise);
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
BENCHMARK(BM_TriangulateLiteral)->ArgsProduct({{0, 1, 2}, {100, 1000, 5000}})->Unit(benchmark::kMicrosecond);
