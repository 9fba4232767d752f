// Engine overhead of the bare frame loop: 1,000 objects with 3 components each, every component
// doing a trivial amount of work in its frame and step calls.
#include "engine/core/Runtime.hpp"

#include <benchmark/benchmark.h>

namespace {

struct Ticker : tw::Component {
    float value = 0;
    void onFrame() override { value += 1.0f; }
    void onFixedStep() override { value *= 0.5f; }
};
struct Idle : tw::Component {};
struct Waiter : tw::Component {
    int beats = 0;
    tw::Sequence Beat() {
        for (;;) {
            co_await tw::wait(0.25);
            ++beats;
        }
    }
    void onStart() override { start(Beat()); }
};

void FrameLoop1000x3(benchmark::State& state) {
    tw::Runtime rt;
    for (int i = 0; i < 1000; ++i) {
        tw::SceneObject& o = rt.createObject("o" + std::to_string(i));
        o.addComponent<Ticker>();
        o.addComponent<Idle>();
        o.addComponent<Waiter>();
    }
    rt.runFrame(1.0 / 60.0);
    for (auto _ : state)
        rt.runFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FrameLoop1000x3);

} // namespace

BENCHMARK_MAIN();
