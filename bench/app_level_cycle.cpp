// Ten full level cycles (lobby, scripted win, new-item screen, next level) headless in one process, as fast
// as the game runs: simulated seconds per second spent in the engine's frames. Start-up is left out. The
// first loop meets every level for the first time (content read from disk, navigation carved); the loops
// after it replay them, as a long session does. Both are reported on their own as well.
#include <benchmark/benchmark.h>

#include "bench/support/headless_game.h"

namespace {

void BM_TenLevelCycles(benchmark::State& state) {
    bench::HeadlessGame game;  // built before the measurement
    double simulated = 0, wall = 0;
    double firstSimulated = 0, firstWall = 0;
    for (auto _ : state) {
        const uint64_t frames = game.frames();
        const auto stepped = game.stepTime();
        for (int level = 0; level < 10; ++level)
            if (!game.WinLevel()) {
                state.SkipWithError("a level cycle did not finish");
                return;
            }
        const double seconds = std::chrono::duration<double>(game.stepTime() - stepped).count();
        state.SetIterationTime(seconds);
        const double loopSimulated = double(game.frames() - frames) * bench::HeadlessGame::kDt;
        if (firstWall == 0) {
            firstSimulated = loopSimulated;
            firstWall = seconds;
        }
        simulated += loopSimulated;
        wall += seconds;
    }
    state.counters["times_real_time"] = simulated / wall;
    state.counters["first_loop_times_real_time"] = firstSimulated / firstWall;
    state.counters["replayed_times_real_time"] = (simulated - firstSimulated) / (wall - firstWall);
    state.counters["frames_per_cycle"] =
        simulated / bench::HeadlessGame::kDt / (10.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TenLevelCycles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
