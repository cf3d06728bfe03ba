// A boss knocked down on the real Level 1 track, stepped headless from the hit until it rests: the time is
// per simulated frame, with all its bodies, and every frame from the hit to rest is measured.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/settings/settings_store.h"
#include "framework/links/scene_link_registrator.h"
#include "game/environment/boss.h"
#include "game/services/game_shared_data.h"

namespace {

constexpr float kFrame = 1 / 60.f;

struct Fall {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    Client::GameSharedData shared;
    Client::Environment::Boss* boss = nullptr;
};

// A fresh track with its boss hit by `force`.
std::unique_ptr<Fall> KnockDown(int32_t force) {
    auto f = std::make_unique<Fall>();
    f->engine->Add<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
    f->engine->Add(std::make_unique<engine::PhysicsWorld>());
    auto& content = engine::InstallContent(*f->engine, KESTRUM_SOURCE_DIR "/content");
    Kestrum::SceneLinkRegistrator::AddLink(*f->engine, &f->shared);
    f->engine->StartScene(std::make_unique<engine::Scene>("Level"));
    engine::SceneObject& track =
        f->engine->Instantiate(content.LoadTemplate("templates/tracks/Track1.template.json").root());
    f->boss = track.GetComponentInChildren<Client::Environment::Boss>();
    for (int i = 0; i < 10; ++i) f->engine->Step(kFrame);
    f->boss->BeginFall(force);
    return f;
}

void BM_BossFallFrame(benchmark::State& state) {
    engine::log::SetQuiet(true);
    std::unique_ptr<Fall> fall = KnockDown(static_cast<int32_t>(state.range(0)));
    int64_t falls = 0;
    for (auto _ : state) {
        fall->engine->Step(kFrame);
        if (!fall->shared.finished) continue;
        state.PauseTiming();
        Kestrum::SceneLinkRegistrator::DelLink(*fall->engine, &fall->shared);
        fall.reset();  // its scene withdraws its links before the next one publishes the same names
        fall = KnockDown(static_cast<int32_t>(state.range(0)));
        ++falls;
        state.ResumeTiming();
    }
    Kestrum::SceneLinkRegistrator::DelLink(*fall->engine, &fall->shared);
    state.counters["falls_completed"] = static_cast<double>(falls);
}
BENCHMARK(BM_BossFallFrame)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
