#include "framework/fsm/fsm_controller.h"

namespace Kestrum::Fsm2 {

void FsmController::Awake(IInjector& injector, const engine::Time& clock) {
    if (!_attachedFsmAsset) return;
    // A tree whose set-up failed is never run: the controller then stays inert.
    auto copy = _attachedFsmAsset->Clone();
    copy->Awake2(injector, clock);
    _runtimeState = std::move(copy);
}

void FsmController::SetEnabled(bool value) {
    if (value == _enabled || !_runtimeState) return;
    if (value)
        _runtimeState->Enter();
    else
        _runtimeState->Exit();
    _enabled = value;
}

void FsmController::Update() {
    if (_runtimeState) _runtimeState->Update();
}

}  // namespace Kestrum::Fsm2
