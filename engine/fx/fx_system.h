#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {

class ParticleEffect;

// Steps every enabled particle effect once a frame, after the late updates and before rendering.
class FxSystem : public System {
public:
    void AfterLateUpdate(Engine& engine) override;

    // Every effect enabled, as a renderer draws them; an entry may be absent once its effect is gone.
    const std::vector<Ref<ParticleEffect>>& effects() const { return effects_; }

    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);

private:
    std::vector<Ref<ParticleEffect>> effects_;
};

}  // namespace engine
