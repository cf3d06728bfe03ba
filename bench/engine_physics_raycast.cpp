// One ray cast into a field of 500 static colliders of the three primitive kinds: a short probe of the kind
// the game's wall tests make, and a long ray that passes the bounds of every post in a row.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"

namespace {

engine::PhysicsWorld& Field(engine::Engine& engine) {
    engine::log::SetQuiet(true);
    auto& world = engine.Add(std::make_unique<engine::PhysicsWorld>());
    auto scene = std::make_unique<engine::Scene>("Field");
    for (int i = 0; i < 500; ++i) {
        engine::SceneObject& o = scene->CreateObject("Post");
        o.transform().SetPosition({(i % 25) * 2.f, 0, (i / 25) * 2.f});
        switch (i % 3) {
            case 0:
                o.AddComponent<engine::BoxCollider>();
                break;
            case 1:
                o.AddComponent<engine::SphereCollider>();
                break;
            default:
                o.AddComponent<engine::CapsuleCollider>();
                break;
        }
    }
    engine.StartScene(std::move(scene));
    world.Step(engine);
    return world;
}

// Sideways from between two posts, reaching the nearer one: hits, from a different spot each time.
void RaycastProbeInto500Colliders(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld& world = Field(engine);
    engine::RaycastHit hit;
    int ray = 0, hits = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(ray % 24) * 2.f + 1.f;
        const float z = static_cast<float>(ray++ % 20) * 2.f;
        hits += world.Raycast({x, 0, z}, {1, 0, 0}, 0.9f, engine::kAllLayers, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastProbeInto500Colliders);

// From outside the field along a whole row of 25 posts; the nearest is reported.
void RaycastAcrossARowOf500Colliders(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld& world = Field(engine);
    engine::RaycastHit hit;
    int ray = 0, hits = 0;
    for (auto _ : state) {
        const float z = static_cast<float>(ray++ % 20) * 2.f;
        hits += world.Raycast({-5, 0, z}, {1, 0, 0}, 100, engine::kAllLayers, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastAcrossARowOf500Colliders);

}  // namespace

BENCHMARK_MAIN();
