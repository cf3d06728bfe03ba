// The built-in player on the game's own content, headless: how much faster than real time a level plays,
// the memory of a long autoplay, and the 1000-level soak (errors, flat memory, a consistent store).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/support/headless_game.h"
#include "engine/core/log.h"
#include "game/autoplay/autopilot.h"
#include "game/services/init_service.h"
#include "game/services/store_check.h"

namespace {

// One game with the autopilot, started (the process and the first level's load are not measured).
bench::HeadlessGame& AutoplayedGame() {
    static bench::HeadlessGame& game = []() -> bench::HeadlessGame& {
        static bench::HeadlessGame g;
        g.engine().Add(std::make_unique<Client::Autoplay::Autopilot>(1, 1.f));
        return g;
    }();
    return game;
}

// Plays until the next level is asked for; false when it takes more than ten game minutes.
bool PlayOneLevel(bench::HeadlessGame& game) {
    const auto* loop = Client::InitService::levelSystem(game.engine());
    const int done = loop->loadNextCount();
    for (int frame = 0; frame < 60 * 600; ++frame) {
        game.engine().Step(1.f / 60);
        if (loop->loadNextCount() > done) return true;
    }
    return false;
}

// Resident and peak resident memory of this process, in MiB.
double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024;
    return 0;
}

void BM_AutoplayLevelSpeed(benchmark::State& state) {
    bench::HeadlessGame& game = AutoplayedGame();
    double simulated = 0;
    for (auto _ : state) {
        const double before = game.engine().time().time;
        if (!PlayOneLevel(game)) state.SkipWithError("the level did not end");
        simulated += game.engine().time().time - before;
    }
    // Game seconds per wall second.
    state.counters["times_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayLevelSpeed)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Plays `levels` levels; reports the peak resident memory and the growth of resident memory per level
// after the first loop through the ten authored levels, and over the second half of the run alone.
void PlayAndMeasure(benchmark::State& state, int levels) {
    bench::HeadlessGame& game = AutoplayedGame();
    double afterFirstLoop = 0, halfway = 0;
    for (auto _ : state) {
        for (int level = 1; level <= levels; ++level) {
            if (!PlayOneLevel(game)) {
                state.SkipWithError("a level did not end");
                return;
            }
            if (level == 10) afterFirstLoop = StatusMiB("VmRSS:");
            if (level == levels / 2) halfway = StatusMiB("VmRSS:");
        }
    }
    state.counters["peak_rss_mib"] = StatusMiB("VmHWM:");
    state.counters["rss_growth_kib_per_level"] = (StatusMiB("VmRSS:") - afterFirstLoop) * 1024 / (levels - 10);
    state.counters["rss_growth_kib_per_level_second_half"] =
        (StatusMiB("VmRSS:") - halfway) * 1024 / (levels - levels / 2);
}

void BM_AutoplayHundredLevelsMemory(benchmark::State& state) { PlayAndMeasure(state, 100); }
BENCHMARK(BM_AutoplayHundredLevelsMemory)->Unit(benchmark::kSecond)->Iterations(1);

// The soak: a thousand levels with no error logged, and the store agreeing with the game at the end.
void BM_AutoplaySoakThousandLevels(benchmark::State& state) {
    PlayAndMeasure(state, 1000);
    bench::HeadlessGame& game = AutoplayedGame();
    game.engine().DeliverFocus(false);  // saves as the program does at exit
    const engine::Json store = Client::CheckStore(game.engine());
    if (!engine::log::Problems().empty())
        state.SkipWithError(("an error was logged: " + engine::log::Problems().front().message).c_str());
    else if (!store["consistent"].get<bool>())
        state.SkipWithError(("the store disagrees with the game: " + store["mismatches"].dump()).c_str());
    state.counters["errors"] = static_cast<double>(engine::log::Problems().size());
    state.counters["store_mismatches"] = static_cast<double>(store["mismatches"].size());
    state.counters["money"] = Client::InitService::money(game.engine())->amount();
}
BENCHMARK(BM_AutoplaySoakThousandLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
