// Frame dispatch, routine resumption and allocation in a steady frame.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

// Times engine steps over many objects that each carry one tiny component, so the engine's own
// cost per component dominates. Ticker exercises the Update call and Waiter a coroutine that
// suspends until the next frame. MakeEngine fills a scene with one kind or the other, starts it
// and runs a first step; the benchmarks then time further steps or count the allocations made
// during them.
class Ticker : public engine::Component {
public:
    void Update() override { ++ticks; }
    uint64_t ticks = 0;
};

class Waiter : public engine::Component {
public:
    engine::Routine Loop() {
        // The routine never returns: each resumption goes round the loop once and suspends again,
        // so every waiter stays pending for all the timed frames.
        for (;;) co_await engine::NextFrame{};
    }
};

std::unique_ptr<engine::Engine> MakeEngine(int objects, bool routines) {
    engine::log::SetQuiet(true);
    auto engine = std::make_unique<engine::Engine>();
    auto scene = std::make_unique<engine::Scene>("Bench");
    std::vector<Waiter*> waiters;
    for (int i = 0; i < objects; ++i) {
        auto& o = scene->CreateObject(std::to_string(i));
        if (routines)
            waiters.push_back(&o.AddComponent<Waiter>());
        else
            o.AddComponent<Ticker>();
    }
    engine->StartScene(std::move(scene));
    // Moving the scene's unique_ptr hands over ownership without relocating the components, so the
    // pointers collected above still hold.
    for (Waiter* w : waiters) w->StartRoutine(w->Loop());
    engine->Step(1.f / 60);  // start steps and first merges happen once, outside the measurement
    return engine;
}

void BM_FrameUpdateDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeEngine(count, false);
    for (auto _ : state) engine->Step(1.f / 60);
    // Inverting the rate gives seconds per component update: 1,000 frames of 10,000 components in
    // 0.05 s come out as 5e-9, shown as 5n.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdateDispatch)->Arg(10'000);

void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeEngine(count, true);
    for (auto _ : state) engine->Step(1.f / 60);
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10'000);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    // Argument 0 measures the tickers and argument 1 the waiting routines.
    auto engine = MakeEngine(1000, state.range(0) == 1);
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        engine->Step(1.f / 60);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
