// Steady frames with the program's real set of systems, headless: an empty scene, and a level's idle lobby
// (nothing pressed, nothing moving), with the heap allocations (every allocator) they make.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "bench/support/headless_game.h"

namespace {

// One game for every benchmark of this program: it is started once, as the program starts it.
bench::HeadlessGame& SharedGame() {
    static bench::HeadlessGame game;
    return game;
}

void Measure(benchmark::State& state, engine::Engine& engine) {
    engine.Step(bench::HeadlessGame::kDt);  // start steps and first merges happen once, outside
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        engine.Step(bench::HeadlessGame::kDt);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_EmptySceneFrame(benchmark::State& state) {
    bench::HeadlessGame& game = SharedGame();
    game.engine().StartScene(std::make_unique<engine::Scene>("Empty"));
    Measure(state, game.engine());
}
BENCHMARK(BM_EmptySceneFrame);

void BM_IdleLobbyFrame(benchmark::State& state) {
    bench::HeadlessGame& game = SharedGame();
    if (!game.engine().LoadSceneNow("Level2")) state.SkipWithError("Level2 did not load");
    game.Frames(120);  // the lobby settles: intro tweens end
    Measure(state, game.engine());
}
BENCHMARK(BM_IdleLobbyFrame);

}  // namespace

BENCHMARK_MAIN();
