#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {

class ParticleEffect;

// Steps every enabled particle effect that plays or has live particles once a frame, after the late updates
// and before rendering, in the order they were enabled; an effect at rest costs nothing.
class FxSystem : public System {
public:
    void AfterLateUpdate(Engine& engine) override;

    // Every effect enabled, as a renderer draws them; an entry may be absent once its effect is gone.
    const std::vector<Ref<ParticleEffect>>& effects() const { return effects_; }

    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    // An enabled effect started playing: it is stepped until it stops and its last particle dies.
    void Wake(ParticleEffect& effect);

private:
    std::vector<Ref<ParticleEffect>> effects_;
    std::vector<ParticleEffect*> awake_;  // by enabling order, which the random draws follow
    uint64_t enablings_ = 0;
};

}  // namespace engine
