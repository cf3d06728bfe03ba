// Frames of a lobby floor with five of the game's creatures wandering and one character for them to chase:
// the whole engine frame (their bots, animation and navigation), and its allocations.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "engine/content/content_database.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"

namespace {

constexpr float kFrame = 1 / 60.f;

std::unique_ptr<engine::Engine> MakeLobby() {
    engine::log::SetQuiet(true);
    auto engine = std::make_unique<engine::Engine>();
    engine->Add(std::make_unique<engine::NavSystem>());
    auto& content = engine::InstallContent(*engine, KESTRUM_SOURCE_DIR "/content");
    const engine::Template& creature = content.LoadTemplate("templates/creatures/Creature.template.json");
    auto scene = std::make_unique<engine::Scene>("Lobby");
    auto& floor = scene->CreateObject("Floor").AddComponent<engine::NavSurface>();
    floor.center = {0, -0.1f, 22};
    floor.size = {15, 0.2f, 68};
    engine::SceneObject& player = scene->CreateObject("Player");
    player.SetTag("Player");
    player.transform().SetPosition({1, 0, 10});
    engine->StartScene(std::move(scene));
    for (float z : {8.f, 16.f, 24.f, 32.f, 40.f})
        engine->Instantiate(creature.root(), glm::vec3(z < 20 ? -3 : 3, 0, z), glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 120; ++i) engine->Step(kFrame);  // past the set-up and the first paths
    return engine;
}

void BM_CreaturesLobbyFrame(benchmark::State& state) {
    auto engine = MakeLobby();
    const size_t before = bench::AllocationCount();
    for (auto _ : state) engine->Step(kFrame);
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreaturesLobbyFrame);

}  // namespace

BENCHMARK_MAIN();
