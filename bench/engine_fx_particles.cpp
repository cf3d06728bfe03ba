// Particles: stepping an effect with 1,000 live particles.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/particle_effect.h"

namespace {

// Fills one effect to its limit with a single burst, then times direct Simulate calls on it, apart
// from the rest of the engine's frame.
void BM_ThousandLiveParticles(benchmark::State& state) {
    engine::log::SetQuiet(true);
    engine::Engine engine;
    engine.Add(std::make_unique<engine::FxSystem>());
    auto scene = std::make_unique<engine::Scene>("Fx");
    auto& fx = scene->CreateObject("Fx").AddComponent<engine::ParticleEffect>();
    fx.maxParticles = 1000;
    fx.rateOverTime = 0;
    fx.bursts = {{0, 1000}};
    // Particles must outlast the timed loop: at 1/60 s a pass, a million seconds is about 60
    // million passes.
    fx.startLifetime = 1e6f;
    fx.gravityModifier = 1;
    fx.sizeOverLifeEnd = 0;
    fx.endColor = {0, 0, 0, 0};
    engine.StartScene(std::move(scene));
    // Lets the burst at time 0 fire before timing starts.
    engine.Step(1.f / 60);
    engine::Random random(3);
    for (auto _ : state) fx.Simulate(1.f / 60, random);
    if (fx.particles().size() != 1000) state.SkipWithError("expected 1000 live particles");
}
BENCHMARK(BM_ThousandLiveParticles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
