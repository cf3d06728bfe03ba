// A frame update of a state machine whose active chain is three levels deep, one behaviour per level.
#include <benchmark/benchmark.h>

#include "framework/fsm/behaviours/timer_transition.h"
#include "framework/fsm/fsm_controller.h"
#include "framework/links/shared_object.h"

namespace {

using Kestrum::Fsm2::FsmController;
using Kestrum::Fsm2::State;

constexpr int kLevels = 3;

// A chain Level0 > Level1 > Level2, each with a timer that never fires.
std::unique_ptr<State> Chain() {
    auto root = std::make_unique<State>();
    State* level = root.get();
    for (int i = 0; i < kLevels; ++i) {
        level->name = "Level" + std::to_string(i);
        auto timer = std::make_unique<Kestrum::Fsm2::Behaviours::TimerTransition>();
        timer->_delay = 1e9f;
        timer->_toState = "Never";
        level->_behaviours.push_back(std::move(timer));
        if (i + 1 < kLevels) level = level->_childStates.emplace_back(std::make_unique<State>()).get();
    }
    return root;
}

void BM_FsmUpdateThreeLevels(benchmark::State& state) {
    SharedObject injector;
    engine::Engine engine;
    const std::unique_ptr<State> asset = Chain();
    FsmController controller;
    controller._attachedFsmAsset = asset.get();
    controller.Awake(injector, engine, "Bench");
    controller.SetEnabled(true);
    for (auto _ : state) {
        controller.Update();
        engine.time().time += 1 / 60.0;
    }
    state.counters["time/level"] = benchmark::Counter(
        kLevels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FsmUpdateThreeLevels);
BENCHMARK_MAIN();
