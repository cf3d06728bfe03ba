// Parsing JSON content with the duplicate-key check: one object with many keys, as a hostile file would hold.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/json_text.h"

namespace {

void BM_ParseObjectWithManyKeys(benchmark::State& state) {
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    text += "}";
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseObjectWithManyKeys)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
