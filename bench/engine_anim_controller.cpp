// Animation: evaluating a 20-bone controller in the middle of a cross-fade.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace {

void Swing(engine::AnimationClip& clip, float amplitude, int bones, int keys) {
    clip.length = 1;
    clip.loop = true;
    for (int b = 0; b < bones; ++b) {
        engine::BoneCurve curve;
        curve.bone = "Bone" + std::to_string(b);
        // The loop includes both ends: 12 keys give 13 samples, with t going from 0 through 1/12
        // up to 1, the clip's length.
        for (int k = 0; k <= keys; ++k) {
            const float t = static_cast<float>(k) / keys;
            curve.positions.push_back({t, {0, 0.1f * b, amplitude * t}});
            curve.rotations.push_back({t, engine::EulerDegrees({amplitude * 30 * t, 10.f * b, 0})});
        }
        clip.bones.push_back(curve);
    }
}

void BM_TwentyBoneCrossFade(benchmark::State& state) {
    engine::log::SetQuiet(true);
    engine::Engine engine;
    auto scene = std::make_unique<engine::Scene>("Anim");
    auto& character = scene->CreateObject("Character");
    engine::SceneObject* parent = &character;
    for (int b = 0; b < 20; ++b) parent = &parent->AddChild("Bone" + std::to_string(b));
    engine::AnimationClip idle, walk;
    Swing(idle, 1, 20, 12);
    Swing(walk, -1, 20, 12);
    engine::AnimationGraph graph;
    graph.states = {{.name = "Idle", .clip = idle, .transitions = {}},
                    {.name = "Walk", .clip = walk, .transitions = {}}};
    auto& animator = character.AddComponent<engine::AnimationController>();
    animator.graph = graph;
    engine.StartScene(std::move(scene));
    animator.Advance(0.1f);
    // At 1/60 of a second per pass, a fade this long needs about 60 million passes to end, so the
    // timed loop stays inside it.
    animator.CrossFade("Walk", 1e6f);
    for (auto _ : state) animator.Advance(1.f / 60);
    if (!animator.inCrossFade()) state.SkipWithError("the cross-fade ended");
}
BENCHMARK(BM_TwentyBoneCrossFade)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
