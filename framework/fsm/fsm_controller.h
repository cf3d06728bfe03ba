#pragma once
#include <memory>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "framework/fsm/state.h"

class IInjector;

namespace Kestrum::Fsm2 {

// Runs a private copy of an authored state tree for its host component: entry when the host is enabled,
// exit when it is disabled, an update every frame. Without an attached tree it does nothing.
class FsmController {
public:
    std::unique_ptr<State> _attachedFsmAsset;

    // At the host's creation: copies the attached tree and sets it up with the host's injector and clock.
    void Awake(IInjector& injector, const engine::Time& clock);
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // The host calls it only while enabled.
    void Update();

    State* runtimeState() const { return _runtimeState.get(); }

    static void Reflect(engine::FieldList<FsmController>& f) {
        f.Add("_attachedFsmAsset", &FsmController::_attachedFsmAsset);
    }

private:
    std::unique_ptr<State> _runtimeState;
    bool _enabled = false;
};

}  // namespace Kestrum::Fsm2
