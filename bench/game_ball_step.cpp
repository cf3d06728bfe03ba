// One movement step of the ball on its track: two sideways ray casts that find no wall, and no allocation.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "framework/links/scene_link_registrator.h"
#include "framework/links/shared_object.h"
#include "framework/motion/swipe_input.h"
#include "game/environment/ball1.h"

namespace {

void BM_BallMoveStep(benchmark::State& state) {
    engine::log::SetQuiet(true);
    engine::Engine engine;
    engine.Add(std::make_unique<engine::PhysicsWorld>());
    auto scene = std::make_unique<engine::Scene>("Track");
    engine::SceneObject& ball = scene->CreateObject("Ball");
    ball.transform().SetPosition({0, 1, 0});
    ball.AddComponent<SharedObject>()._referenceVars.push_back({"", &ball});
    auto& swipe = scene->CreateObject("Swipe").AddComponent<Kestrum::SwipeInput>();
    scene->CreateObject("Links").AddComponent<Kestrum::SceneLinkRegistrator>()._typeLinks = {&swipe};
    // Side walls as on the real tracks, out of the rays' reach from the middle; a floor and pieces nearby.
    for (float x : {-1.65f, 1.65f}) {
        engine::SceneObject& wall = scene->CreateObject("Wall");
        wall.transform().SetPosition({x, 1.5f, 20});
        wall.AddComponent<engine::BoxCollider>().SetSize({0.2f, 2, 44});
    }
    scene->CreateObject("Platform").AddComponent<engine::BoxCollider>().SetSize({3, 0.5f, 44});
    engine.StartScene(std::move(scene));
    engine.Step(1 / 60.f);  // the frame time the step reads

    Client::Ball::Ball1::MoveBehaviour move;
    move.Awake(Kestrum::InjectorOf(ball));
    move.SetGroundPositionY(1);
    move.SetMoveForwardSpeed(0);  // stays beside the walls however many steps run
    move.SetEnabled(true);
    move.Run();
    const size_t before = bench::AllocationCount();
    for (auto _ : state) move.Run();
    state.counters["allocations_per_step"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BallMoveStep);

}  // namespace

BENCHMARK_MAIN();
