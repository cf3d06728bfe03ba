// Loading a level scene, and the frames of the win -> next-level transition, with the program's own set-up
// running the game's content headless.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/game_session.h"
#include "engine/ui/ui_lookup.h"

namespace {

using bench::SharedGame;

void BM_LoadLevelScene(benchmark::State& state) {
    bench::GameSession& game = SharedGame();
    for (auto _ : state) {
        if (!game.engine.LoadSceneNow("Level2")) state.SkipWithError("Level2 did not load");
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

void BM_WinToNextLevelLongestFrame(benchmark::State& state) {
    bench::GameSession& game = SharedGame();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.engine.LoadSceneNow("Level1");
        game.Frames(2);
        const size_t loads = game.engine.sceneLoads().size();
        state.ResumeTiming();
        game.Click("StartButton");
        longest = std::max(longest, game.Frames(2));
        game.engine.injector().Perform(engine::KeyAction{engine::Key::F1});  // up again in the frame after
        longest = std::max(longest, game.Frames(91));  // the win phase's delay, then the new-item screen
        if (engine::FindButton(game.engine, "ContinueButton")) game.Click("ContinueButton");
        longest = std::max(longest, game.Frames(5));
        game.Click("NextButton");
        longest = std::max(longest, game.Frames(100));  // coins fly, then the next level loads
        if (game.engine.sceneLoads().size() != loads + 1) {
            state.SkipWithError("the next level did not load");
            break;
        }
    }
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_WinToNextLevelLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
