/*
 * Transitions that poll the agent's shared links each frame. The owning state serves a request
 * right after the Update that made it and skips its later behaviours, so among several transitions
 * that match, the first in authored order wins.
 */
#include "framework/fsm/behaviours/ai/ai_transitions.h"

#include "framework/links/injector.h"

namespace Kestrum::Fsm2::Behaviours::Ai {

void AiActionTransition::Awake(IInjector& injector) {
    _aiData = injector.GetInternalLink<AiData>();
}

void AiActionTransition::Update() {
    if (_aiData->actionState == _value) SetState(_toState);
}

void AiHasTargetTransition::Awake(IInjector& injector) {
    _aiTargetFinder = injector.GetInternalLink<IAiTargetFinder>();
}

void AiHasTargetTransition::Update() {
    if (_aiTargetFinder->hasTarget() == _hasTarget) SetState(_toState);
}

KESTRUM_REGISTER(AiActionTransition, StateBehaviour, "AiActionTransition")
KESTRUM_REGISTER(AiHasTargetTransition, StateBehaviour, "AiHasTargetTransition")

}  // namespace Kestrum::Fsm2::Behaviours::Ai
