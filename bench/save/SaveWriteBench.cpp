// Main-thread time of one SaveStore write on a real file (in the build folder, not a memory-backed
// temporary folder). Each iteration times one setInt; the counters give the median, the 99th percentile
// and the worst write of the run, in milliseconds.
#include "engine/save/SaveStore.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void SaveWrite(benchmark::State& state) {
    const fs::path dir = fs::path(TW_BENCH_DIR) / "save-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<double> millis;
    {
        auto store = tw::SaveStore::openFile(dir / "save.db");
        const char* keys[] = {"star", "life1", "totallives", "checkpointvalue", "counterc1", "level3"};
        std::int32_t n = 0;
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            store->setInt(keys[n % 6], n);
            const auto end = std::chrono::steady_clock::now();
            millis.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            ++n;
        }
    }
    std::sort(millis.begin(), millis.end());
    auto at = [&](double q) {
        return millis[static_cast<std::size_t>(q * static_cast<double>(millis.size() - 1))];
    };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = millis.back();
    fs::remove_all(dir);
}
BENCHMARK(SaveWrite)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
