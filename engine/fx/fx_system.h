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

    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);

private:
    std::vector<Ref<ParticleEffect>> effects_;
};

}  // namespace engine
