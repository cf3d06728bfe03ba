/*
 * Turns score changes into visible growth. Update returns early while the score equals the cached
 * one; otherwise it looks the score up in two separate tables, one for the body and one for the
 * putter. The body's scale goes into the shared "view-scale" variable as well as into the bounce.
 */
#include "game/characters/view_behaviour.h"

#include "engine/core/engine.h"
#include "framework/links/injector.h"
#include "game/characters/character_view_putter.h"
#include "game/services/milestones.h"

namespace Client::Characters {

void ViewBehaviour::Awake(IInjector& injector) {
    _view = injector.GetInternalLink<CharacterViewSkin>();
    _scores = injector.GetInternalLink<SharedObjectNs::BaseVariables::IntVariable>("score");
    _viewEvolutionData = injector.GetInternalLink<EvolutionData>("view-evolution-data");
    _itemEvolutionData = injector.GetInternalLink<EvolutionData>("item-evolution-data");
    _viewScaleVariable = injector.GetInternalLink<SharedObjectNs::BaseVariables::FloatVariable>("view-scale");
    const std::string owner = _view->sceneObject().path();
    _viewEvolutionData->WarnNegativeEntries("view-evolution-data", owner.c_str());
    _itemEvolutionData->WarnNegativeEntries("item-evolution-data", owner.c_str());
}

void ViewBehaviour::Enter() {
    // Level 0 and scale 1 are the starting look, and the cache of -1 lets the first Update
    // through. A score already in a higher step thus plays the burst on that first run.
    _viewScoresLevel = 0;
    _scoresCache = -1;
    _viewScaleVariable->value = 1;
}

void ViewBehaviour::Update() {
    const int32_t s = _scores->value;
    if (s == _scoresCache) return;
    const int32_t i = _viewEvolutionData->GetLevelIndex(s);
    // Tests for a difference, not a rise, so a falling score also rescales the body.
    if (i != _viewScoresLevel) {
        _scaleUpFx->Play();
        _viewScaleVariable->value = _viewEvolutionData->ScaleOf(i);
        _view->Bounce(_viewScaleVariable->value);
        _viewScoresLevel = i;
        RecordMilestone(_view->engine(), "evolve",
                        {{"level", i + 1}, {"scale", ReportedFloat(_viewScaleVariable->value)}});
    }
    const int32_t j = _itemEvolutionData->GetLevelIndex(s);
    engine::SceneObject* putterSpine = nullptr;
    // The putter bounces even when its own level is unchanged. A skin without the part, or a part
    // without the component, is passed over.
    if (_view->optionalObjects().TryFind("PutterSpine", putterSpine))
        if (auto* putter = putterSpine->GetComponent<CharacterViewPutter>())
            putter->Bounce(_itemEvolutionData->ScaleOf(j));
    _scoresCache = _scores->value;
}

}  // namespace Client::Characters
