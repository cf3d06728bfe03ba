// Loading a level scene, and the frames of the win -> next-level transition, with the program's own set-up
// running the game's content headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/services.h"
#include "engine/core/log.h"
#include "engine/ui/ui_lookup.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's services over the game's content, with the start-up scene run until the first level loads.
struct Game {
    Game() {
        const auto dir = std::filesystem::temp_directory_path() / "kestrum-bench";
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir / "save.db");
        app::Options options;
        options.headless = true;
        options.content = std::string(KESTRUM_SOURCE_DIR) + "/content";
        options.save = (dir / "save.db").string();
        options.analytics = (dir / "events.jsonl").string();
        app::InstallServices(engine, options, nullptr);
        if (!engine.LoadSceneNow("Boot")) throw std::runtime_error("the start-up scene did not load");
        for (int i = 0; i < 600 && engine.activeScene()->name() == "Boot"; ++i) engine.Step(1.f / 60);
        if (engine.activeScene()->name() == "Boot") throw std::runtime_error("the first level did not load");
    }
    // Steps frames, returning the longest one in milliseconds.
    double Frames(int count) {
        double longest = 0;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            engine.Step(1.f / 60);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return longest;
    }
    // Clicks in the next frame, as scripted input would.
    void Click(const char* button) {
        if (!engine::FindButton(engine, button)) throw std::runtime_error(std::string("no button ") + button);
        engine.injector().Perform(engine::ClickAction{button});
    }
    engine::Engine engine{1};
};

// One game per process: its services (money, level loop) are process-wide, like the program's.
Game& SharedGame() {
    static Game game;
    return game;
}

void BM_LoadLevelScene(benchmark::State& state) {
    Game& game = SharedGame();
    for (auto _ : state) {
        if (!game.engine.LoadSceneNow("Level2")) state.SkipWithError("Level2 did not load");
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

void BM_WinToNextLevelLongestFrame(benchmark::State& state) {
    Game& game = SharedGame();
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
