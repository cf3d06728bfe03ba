/*
 * Builds the engine and a scene holding one silent effect, which each test configures before
 * calling Start and then advances with Frames.
 */
#pragma once
// One particle effect in a running engine with an effects system.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/particle_effect.h"

namespace test {

class FxFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60;

    FxFixture() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        engine.Add(std::make_unique<engine::FxSystem>());
        scene = std::make_unique<engine::Scene>("Fx");
        effect = &scene->CreateObject("Fx").AddComponent<engine::ParticleEffect>();
        effect->rateOverTime = 0;
        effect->playOnAwake = false;
    }
    // Gives the scene away, so it can be called once and leaves `scene` null; `effect` still
    // points into the scene the engine now owns.
    void Start() { engine.StartScene(std::move(scene)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }

    engine::Engine engine;
    std::unique_ptr<engine::Scene> scene;
    engine::ParticleEffect* effect = nullptr;
};

}  // namespace test
