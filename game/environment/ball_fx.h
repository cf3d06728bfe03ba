/*
 * Holds an effect, a strength threshold and a flag for the last action, which together let Update
 * act on crossings only.
 */
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/fx/particle_effect.h"
#include "framework/links/link.h"
#include "game/environment/health.h"

namespace Client::Ball {

// Runs the ball's effect while its strength is at least `_healthForFX`.
class BallFx final : public engine::Component {
public:
    engine::Ref<engine::ParticleEffect> _fx;
    // The bound is inclusive: with 10 here, a strength of 10 plays and 9 stops.
    int32_t _healthForFX = 0;

    static void Reflect(engine::FieldList<BallFx>& f) {
        f.Add("_fx", &BallFx::_fx).Add("_healthForFX", &BallFx::_healthForFX);
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Kestrum::Link<Health> _health;
    // True between this component's own Play and Stop calls; it does not query the effect.
    bool _state = false;
};

}  // namespace Client::Ball
