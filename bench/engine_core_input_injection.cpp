// Scheduling 200 swipes and playing the first 100 frames of them, for swipes of growing length: the moves
// are made as frames come, so neither the time nor the allocations may grow with a swipe's length.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "engine/core/engine.h"

namespace {

void BM_HundredFramesOfTwoHundredSwipes(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    size_t allocations = 0;
    for (auto _ : state) {
        engine::Engine engine;
        const size_t before = bench::AllocationCount();
        for (int i = 0; i < 200; ++i)
            engine.injector().Schedule(1 + i / 2, engine::SwipeAction{{300, 300}, frames, std::nullopt});
        for (int i = 0; i < 100; ++i) engine.Step(1.f / 60);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HundredFramesOfTwoHundredSwipes)
    ->Arg(10)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
