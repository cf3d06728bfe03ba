/*
 * Steps the awake effects once a frame and drops those that have come to rest. Effects that joined
 * stay in effects_ for drawing, while awake_ holds the ones that need stepping: Add and Wake put
 * an effect there, and the frame's step or Remove takes it out.
 */
#include "engine/fx/fx_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/fx/particle_effect.h"

namespace engine {

void FxSystem::AfterLateUpdate(Engine& engine) {
    const float dt = engine.time().deltaTime;
    // A step runs no callbacks, so the list holds still while the quiet ones are dropped from it.
    size_t kept = 0;
    for (size_t i = 0; i < awake_.size(); ++i) {
        ParticleEffect* effect = awake_[i];
        effect->Simulate(dt, engine.random());
        if (effect->isPlaying() || !effect->particles().empty())
            awake_[kept++] = effect;
        else
            effect->awake_ = false;
    }
    awake_.resize(kept);
}

void FxSystem::Add(ParticleEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) != effects_.end()) return;
    effects_.emplace_back(effect);
    effect.fx_ = this;
    effect.enabledAt_ = ++enablings_;
    if (effect.isPlaying() || !effect.particles().empty()) Wake(effect);
}

void FxSystem::Remove(ParticleEffect& effect) {
    std::erase_if(effects_, [&](const Ref<ParticleEffect>& e) { return e == &effect || e == nullptr; });
    std::erase(awake_, &effect);
    effect.awake_ = false;
    if (effect.fx_ == this) effect.fx_ = nullptr;
}

void FxSystem::Wake(ParticleEffect& effect) {
    if (effect.awake_) return;
    effect.awake_ = true;
    // Keeps awake_ sorted by enabledAt_, which Add must therefore set before it calls Wake: with
    // effects 1 and 3 awake, waking 2 puts it between them.
    const auto at = std::upper_bound(awake_.begin(), awake_.end(), effect.enabledAt_,
                                     [](uint64_t order, const ParticleEffect* e) { return order < e->enabledAt_; });
    awake_.insert(at, &effect);
}

}  // namespace engine
