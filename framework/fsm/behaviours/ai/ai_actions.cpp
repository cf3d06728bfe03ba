/*
 * Agent behaviours that drive the navigation agent and the animator from state hooks. Awake
 * resolves the links once, Enter starts the movement, and Update polls it and requests the next
 * state. AiSetRandomDestinationAction passes its result to AiMoveToAction through the shared
 * AiData, so it has to be entered first, either earlier in the same state or in a preceding one.
 */
#include "framework/fsm/behaviours/ai/ai_actions.h"

#include <glm/geometric.hpp>

#include "framework/links/injector.h"

namespace Kestrum::Fsm2::Behaviours::Ai {

void AiIdleAction::Awake(IInjector& injector) {
    _animator = injector.GetInternalLink<engine::AnimationController>();
    _navAgent = injector.GetInternalLink<engine::NavAgent>();
}

void AiIdleAction::Enter() {
    _animator->CrossFade(_animationName, kActionCrossFade);
    _navAgent->ResetPath();
}

void AiMoveToAction::Awake(IInjector& injector) {
    _aiData = injector.GetInternalLink<AiData>();
    _navAnent = injector.GetInternalLink<engine::NavAgent>();
    _animator = injector.GetInternalLink<engine::AnimationController>();
}

void AiMoveToAction::Enter() {
    _animator->CrossFade(_animationName, kActionCrossFade);
    // The shared destination is read only here; a later change to it has no effect until the next
    // entry.
    _navAnent->SetDestination(_aiData->destination);
}

void AiMoveToAction::Update() {
    if (_navAnent->remainingDistance() < kArrivalDistance) SetState(_completeToState);
}

void AiMoveToAction::Exit() {
    _navAnent->ResetPath();
}

void AiPursuitAction::Awake(IInjector& injector) {
    _aiTargetFinder = injector.GetInternalLink<IAiTargetFinder>();
    _navAnent = injector.GetInternalLink<engine::NavAgent>();
    _animator = injector.GetInternalLink<engine::AnimationController>();
}

void AiPursuitAction::Enter() {
    _animator->SetBool("walk", true);
    const IAiTarget* target = _aiTargetFinder->target();
    if (!target) return;
    _destination = target->position();
    _navAnent->SetDestination(_destination);
}

void AiPursuitAction::Update() {
    if (!_aiTargetFinder->hasTarget()) {
        SetState(_failedToState);
        // Leaves before target() is dereferenced below.
        return;
    }
    const glm::vec3 p = _aiTargetFinder->target()->position();
    // Measured from the last aimed point, so small moves add up: a target drifting 1 unit twice in
    // one direction re-aims at 2, not at 1.
    if (glm::distance(_destination, p) > kReaimDistance) {
        _destination = p;
        _navAnent->SetDestination(p);
    }
    if (_navAnent->remainingDistance() < kCompleteDistance) SetState(_completeToState);
}

void AiSetRandomDestinationAction::Awake(IInjector& injector) {
    _aiData = injector.GetInternalLink<AiData>();
}

void AiSetRandomDestinationAction::Enter() {
    const float x = random().Range(_min.x, _max.x);
    // The bounds are 2D, so their y component limits world z.
    const float z = random().Range(_min.y, _max.y);
    _aiData->destination = {x, 0, z};
}

KESTRUM_REGISTER(AiIdleAction, StateBehaviour, "AiIdleAction")
KESTRUM_REGISTER(AiMoveToAction, StateBehaviour, "AiMoveToAction")
KESTRUM_REGISTER(AiPursuitAction, StateBehaviour, "AiPursuitAction")
KESTRUM_REGISTER(AiSetRandomDestinationAction, StateBehaviour, "AiSetRandomDestinationAction")

}  // namespace Kestrum::Fsm2::Behaviours::Ai
