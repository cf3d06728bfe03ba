#include "engine/fx/fx_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/fx/particle_effect.h"

namespace engine {

void FxSystem::AfterLateUpdate(Engine& engine) {
    const float dt = engine.time().deltaTime;
    for (size_t i = 0; i < effects_.size(); ++i)
        if (ParticleEffect* effect = effects_[i].get()) effect->Simulate(dt, engine.random());
}

void FxSystem::Add(ParticleEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) effects_.emplace_back(effect);
}

void FxSystem::Remove(ParticleEffect& effect) {
    std::erase_if(effects_, [&](const Ref<ParticleEffect>& e) { return e == &effect || e == nullptr; });
}

}  // namespace engine
