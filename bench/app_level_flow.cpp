// Loading a level scene, and the frames of the win -> next-level transition, with the program's own set-up
// running the game's content headless.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/headless_game.h"
#include "engine/ui/ui_lookup.h"

namespace {

// One game for every benchmark of this program: it is started once, as the program starts it.
bench::HeadlessGame& SharedGame() {
    static bench::HeadlessGame game;
    return game;
}

// Every load after the first finds the level's navigation baked already: a warm cache.
void BM_LoadLevelScene(benchmark::State& state) {
    bench::HeadlessGame& game = SharedGame();
    for (auto _ : state) {
        if (!game.engine().LoadSceneNow("Level2")) state.SkipWithError("Level2 did not load");
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

// The headline is the longest frame of each transition: the hitch a player would see.
void BM_WinToNextLevelLongestFrame(benchmark::State& state) {
    bench::HeadlessGame& game = SharedGame();
    double longest = 0;
    for (auto _ : state) {
        game.engine().LoadSceneNow("Level1");
        game.Frames(2);
        const size_t loads = game.engine().sceneLoads().size();
        double frame = 0;
        game.Click("StartButton");
        frame = std::max(frame, game.Frames(2));
        game.PressKey(engine::Key::F1);
        frame = std::max(frame, game.Frames(90));  // the win phase's delay, then the new-item screen
        game.Click("ContinueButton");
        frame = std::max(frame, game.Frames(5));
        game.Click("NextButton");
        frame = std::max(frame, game.Frames(100));  // coins fly, then the next level loads
        if (game.engine().sceneLoads().size() != loads + 1) {
            state.SkipWithError("the next level did not load");
            break;
        }
        state.SetIterationTime(frame / 1000);
        longest = std::max(longest, frame);
    }
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_WinToNextLevelLongestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
