#pragma once
#include <cstdint>

#include "engine/core/reflect.h"
#include "engine/fx/particle_effect.h"
#include "framework/fsm/behaviour.h"
#include "framework/links/link.h"
#include "framework/variables/shared_variables.h"
#include "game/characters/character_view_skin.h"
#include "game/characters/evolution_data.h"

namespace Client::Characters {

// While the character walks: grows the body at each change of evolution level (with a burst and a bounce)
// and pulses the carried putter at every change of the score.
class ViewBehaviour final : public Kestrum::Behaviour {
public:
    engine::Ref<engine::ParticleEffect> _scaleUpFx;

    void Awake(IInjector& injector) override;

    static void Reflect(engine::FieldList<ViewBehaviour>& f) {
        f.Add("_scaleUpFx", &ViewBehaviour::_scaleUpFx);
    }

protected:
    void Enter() override;
    void Update() override;

private:
    Kestrum::Link<CharacterViewSkin> _view;
    Kestrum::Link<SharedObjectNs::BaseVariables::IntVariable> _scores;
    Kestrum::Link<EvolutionData> _viewEvolutionData;
    Kestrum::Link<EvolutionData> _itemEvolutionData;
    Kestrum::Link<SharedObjectNs::BaseVariables::FloatVariable> _viewScaleVariable;
    int32_t _scoresCache = -1;
    int32_t _viewScoresLevel = 0;
};

}  // namespace Client::Characters
