/*
 * Shifts the linked transform every frame.
 */
#include "framework/fsm/behaviours/move_behaviour.h"

#include "framework/links/injector.h"

namespace Kestrum::Fsm2 {

void MoveBehaviour::Awake(IInjector& injector) {
    _transform = injector.GetInternalLink<engine::Transform>();
}

void MoveBehaviour::Update() {
    // Scaling by frame time keeps the speed independent of frame rate: speed 2 over a 0.02 frame
    // moves 0.04.
    _transform->SetPosition(_transform->position() + _speed * deltaTime());
}

KESTRUM_REGISTER(MoveBehaviour, StateBehaviour, "MoveBehaviour")

}  // namespace Kestrum::Fsm2
