// One fixed physics step of 200 dynamic boxes piled in contact on a floor that keeps shaking, so none sleeps.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace {

// Builds a floor and two stacked layers of boxes by hand, then runs 100 untimed steps so that the
// timed loop starts from a pile that is already moving. Each timed iteration is one floor move
// plus one world step, both going through the same counter.
void PhysicsStepWith200BodiesInContact(benchmark::State& state) {
    engine::log::SetQuiet(true);
    engine::Engine engine;
    auto& world = engine.Add(std::make_unique<engine::PhysicsWorld>());
    auto scene = std::make_unique<engine::Scene>("Pile");
    engine::SceneObject& floor = scene->CreateObject("Floor");
    floor.AddComponent<engine::BoxCollider>().SetSize({30, 1, 30});
    floor.AddComponent<engine::PhysicsBody>().SetKinematic(true);
    floor.transform().SetPosition({0, -0.5f, 0});
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject& box = scene->CreateObject("Box");
        // Ten columns by ten rows by two layers, 1.01 apart. Box 137 is column 7, row 3, layer 1,
        // so it starts at (2.07, 1.51, -1.97).
        box.transform().SetPosition(
            {(i % 10) * 1.01f - 5, 0.5f + (i / 100) * 1.01f, ((i / 10) % 10) * 1.01f - 5});
        box.AddComponent<engine::BoxCollider>();
        box.AddComponent<engine::PhysicsBody>();
    }
    engine.StartScene(std::move(scene));
    int step = 0;
    auto shake = [&] {
        // Half a radian per step makes one swing last about 12.6 steps.
        floor.transform().SetPosition({0.05f * std::sin(step * 0.5f), -0.5f, 0});
        ++step;
    };
    for (int i = 0; i < 100; ++i) {
        shake();
        world.Step(engine);
    }
    for (auto _ : state) {
        shake();
        world.Step(engine);
    }
}
BENCHMARK(PhysicsStepWith200BodiesInContact)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
