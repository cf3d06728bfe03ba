// The per-frame arithmetic of evolution: the level lookup every closed item makes each frame, which may not
// allocate.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "game/characters/evolution_data.h"

namespace {

void BM_GetLevelIndex(benchmark::State& state) {
    Client::Characters::EvolutionData table;
    table._list = {3, 5, 7, 10, 12, 15};
    int32_t score = 0;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.GetLevelIndex(score));
        score = (score + 7) % 60;
    }
    state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - before);
}
BENCHMARK(BM_GetLevelIndex);

}  // namespace

BENCHMARK_MAIN();
