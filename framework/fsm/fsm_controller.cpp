/*
 * Ties a host's lifetime to a cloned state tree: Awake builds it, SetEnabled enters or exits it,
 * and Update runs it.
 */
#include "framework/fsm/fsm_controller.h"

#include "engine/core/log.h"

namespace Kestrum::Fsm2 {

void FsmController::Awake(IInjector& injector, engine::Engine& engine, const std::string& host) {
    const State* asset = _attachedFsmAsset.get();
    if (!asset) {
        engine::log::Error(host + ": no state-machine asset is attached; its FsmController stays inert");
        return;
    }
    // A tree whose set-up failed is never run: the controller then stays inert.
    auto copy = asset->Clone();
    // The member is assigned only after this returns, so an exception here leaves it null.
    copy->Awake2(injector, engine);
    _runtimeState = std::move(copy);
}

void FsmController::SetEnabled(bool value) {
    // Repeated values are ignored so the tree is not entered or exited twice in a row; without a
    // tree, enabled() stays false.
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
