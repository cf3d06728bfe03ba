// The coin flight's per-frame advance with a full flight list, and its allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/support/allocation_counter.h"
#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ui/coin_particles.h"

namespace {

using Client::Ui::CoinPartilces;

struct Flight {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    CoinPartilces* coins = nullptr;
};

Flight MakeFlight() {
    engine::log::SetQuiet(true);
    const auto root = std::filesystem::temp_directory_path() / "kestrum_bench_coin_flight";
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates/Coin.template.json") << R"({"name": "CoinIcon"})";
    Flight f;
    engine::ContentDatabase& content = engine::InstallContent(*f.engine, root);
    auto scene = std::make_unique<engine::Scene>("Bench");
    engine::SceneObject& counter = scene->CreateObject("Counter");
    f.coins = &scene->CreateObject("Coins").AddComponent<CoinPartilces>();
    f.coins->_templates = {&content.LoadTemplate("templates/Coin.template.json")};
    f.coins->_targetPositions = {&counter};
    f.coins->_moveCurve = engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
    f.engine->StartScene(std::move(scene));
    f.coins->onCoinsAdd.Subscribe([](int32_t) {});
    return f;
}

// Frames with a full list of coins in flight, stepped at 60 frames a second. A coin flies for a second, so
// when the first lands the list is flown out and filled again with the clock stopped.
void BM_CoinFlightSteadyFrame(benchmark::State& state) {
    constexpr float kDt = 1 / 60.f;
    constexpr auto kFull = CoinPartilces::kInitialCapacity;
    Flight f = MakeFlight();
    size_t allocations = 0;
    for (auto _ : state) {
        if (f.coins->coinsInFlight().size() < kFull) {
            state.PauseTiming();
            while (!f.coins->coinsInFlight().empty()) f.engine->Step(kDt);
            f.coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, 640, static_cast<int32_t>(kFull), 0);
            f.engine->Step(kDt);
            state.ResumeTiming();
        }
        const size_t before = bench::AllocationCount();
        f.engine->Step(kDt);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoinFlightSteadyFrame);

// One reward flight: eight coins from Play until the last has landed and been destroyed.
void BM_CoinFlightRewardFlight(benchmark::State& state) {
    Flight f = MakeFlight();
    for (auto _ : state) {
        f.coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, 40, 8, 0);
        while (!f.coins->coinsInFlight().empty()) f.engine->Step(1 / 60.f);
        f.engine->Step(1 / 60.f);  // the last icons are destroyed at the end of their frame
    }
}
BENCHMARK(BM_CoinFlightRewardFlight);

}  // namespace

BENCHMARK_MAIN();
