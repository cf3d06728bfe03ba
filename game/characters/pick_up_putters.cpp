/*
 * Runs a small state machine, Idle and Walk, inside the character's walking mode, beside three
 * pieces that stay on for the whole mode. Awake must come first, as it fetches the links for this
 * object and its pieces; Enter then restarts the machine in Idle. In Update the stick's length
 * decides the switch, and the move piece runs in Walk alone.
 */
#include "game/characters/pick_up_putters.h"

#include <glm/geometric.hpp>

#include "framework/links/injector.h"

namespace Client::Characters {

void PickUpPutters::Awake(IInjector& injector) {
    _animator = injector.GetInternalLink<engine::AnimationController>();
    _joystick = injector.GetExternalLink<engine::Joystick>();
    _moveBehaviour.Awake(injector);
    _viewBehaviour.Awake(injector);
    _cameraBehaviour.Awake(injector);
    _scaleBarBehaviour.Awake(injector);
}

void PickUpPutters::Enter() {
    StateEntry();
    _viewBehaviour.SetEnabled(true);
    _cameraBehaviour.SetEnabled(true);
    _scaleBarBehaviour.SetEnabled(true);
}

void PickUpPutters::Exit() {
    // The sub-state is left as it is: a walking character keeps its move piece on, but it is never run again.
    _viewBehaviour.SetEnabled(false);
    _cameraBehaviour.SetEnabled(false);
    _scaleBarBehaviour.SetEnabled(false);
}

void PickUpPutters::Update() {
    // The sub-state goes first, so the three pieces run after this frame's movement.
    StateUpdate();
    _viewBehaviour.Run();
    _cameraBehaviour.Run();
    _scaleBarBehaviour.Run();
}

// The new state is entered before the old one is left. The two must therefore differ: Walk
// requested from Walk would enable the move piece and then disable it.
void PickUpPutters::SetState(State state) {
    switch (state) {
        case State::Walk:
            Walk_Enter();
            break;
        case State::Idle:
            Idle_Enter();
            break;
        case State::None:
            break;
    }
    if (_state == State::Walk) Walk_Exit();
    _state = state;
}

void PickUpPutters::StateEntry() {
    // Clears a Walk left over from an earlier visit, so that SetState does not run Walk_Exit for
    // it.
    _state = State::None;
    SetState(State::Idle);
}

void PickUpPutters::StateUpdate() {
    switch (_state) {
        case State::Idle:
            Idle_Update();
            break;
        case State::Walk:
            Walk_Update();
            break;
        case State::None:
            break;
    }
}

void PickUpPutters::Idle_Enter() {
    _animator->CrossFade("Idle", kCrossFadeSeconds);
}

void PickUpPutters::Idle_Update() {
    if (StickLength() > kWalkLength) SetState(State::Walk);
}

void PickUpPutters::Walk_Enter() {
    _animator->CrossFade("Running", kCrossFadeSeconds);
    _moveBehaviour.SetEnabled(true);
}

void PickUpPutters::Walk_Exit() {
    _moveBehaviour.SetEnabled(false);
}

void PickUpPutters::Walk_Update() {
    _moveBehaviour.Run();
    // Both comparisons are strict, so a length of exactly 0.05 keeps the current state.
    if (StickLength() < kWalkLength) SetState(State::Idle);
}

float PickUpPutters::StickLength() const {
    return glm::length(_joystick->direction());
}

}  // namespace Client::Characters
