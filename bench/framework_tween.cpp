// One step of a tween routine, resumed directly so only the step itself is timed.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/motion/tweener.h"

namespace {

using Kestrum::Tweener;

struct Stage {
    engine::Engine engine;
    engine::SceneObject* mover;
    engine::SceneObject* target;
    Stage() {
        auto scene = std::make_unique<engine::Scene>("bench");
        mover = &scene->CreateObject("Mover");
        target = &scene->CreateObject("Target");
        target->transform().SetPosition({5, 0, 5});
        engine.StartScene(std::move(scene));
        engine.Step(1 / 60.f);
    }
};

// Resumes one routine step per iteration; the duration is long enough for the routine never to end.
void RunSteps(benchmark::State& state, engine::Routine routine) {
    auto handle = routine.release();
    for (auto _ : state) handle.resume();
    handle.destroy();
}

void BM_ScaleToStep(benchmark::State& state) {
    Stage stage;
    RunSteps(state, Tweener::ScaleTo(stage.mover->transform(), glm::vec3(2), 1e9f));
}

void BM_MoveToTransformTweenStep(benchmark::State& state) {
    Stage stage;
    RunSteps(state, Tweener::MoveToTransformTween(stage.mover->transform(), stage.target->transform(),
                                                  {0, 1, 0}, 1e9f));
}

void BM_MoveToPointStep(benchmark::State& state) {
    Stage stage;
    Tweener::TransformPosition position(stage.mover->transform());
    RunSteps(state, Tweener::MoveToPoint(position, {3, 0, 0}, 1e9f, Tweener::EaseMethod::OutQuad));
}

}  // namespace

BENCHMARK(BM_ScaleToStep);
BENCHMARK(BM_MoveToTransformTweenStep);
BENCHMARK(BM_MoveToPointStep);
BENCHMARK_MAIN();
