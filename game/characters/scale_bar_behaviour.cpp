/*
 * Shows the bar on Enter, refills it when the score differs from the cached one, and hides it on
 * Exit.
 */
#include "game/characters/scale_bar_behaviour.h"

#include "engine/core/scene_object.h"
#include "framework/links/injector.h"

namespace Client::Characters {

void ScaleBarBehaviour::Awake(IInjector& injector) {
    _scoreVariable = injector.GetInternalLink<SharedObjectNs::BaseVariables::IntVariable>("score");
    _scoreMaxVariable = injector.GetInternalLink<SharedObjectNs::BaseVariables::IntVariable>("score-max");
    _bar = injector.GetExternalLink<Ui::UiPlayerBar>();
}

void ScaleBarBehaviour::Enter() {
    _bar->sceneObject().SetActive(true);
    // Differs from any score of 0 or more, so the first Update fills the bar.
    _scoreCache = -1;
}

void ScaleBarBehaviour::Update() {
    if (_scoreVariable->value == _scoreCache) return;
    // A score of 3 out of 12 fills 0.25. A change of the maximum alone shows at the next score
    // change.
    _bar->SetFillAmount(ScoreFraction(_scoreVariable->value, _scoreMaxVariable->value));
    _scoreCache = _scoreVariable->value;
}

void ScaleBarBehaviour::Exit() {
    if (Ui::UiPlayerBar* bar = _bar.get()) bar->sceneObject().SetActive(false);
}

}  // namespace Client::Characters
