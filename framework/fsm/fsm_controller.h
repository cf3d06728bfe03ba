#pragma once
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "framework/fsm/state.h"

class IInjector;

namespace Kestrum::Fsm2 {

// Runs a private copy of a shared state-machine asset for its host component: entry when the host is
// enabled, exit when it is disabled, an update every frame. Without an asset it does nothing.
class FsmController {
public:
    // Authored as a content path ("fsm/Bot.asset.json"); the asset is shared and never run itself.
    engine::Ref<State> _attachedFsmAsset;

    // At the host's creation: copies the attached tree and sets it up with the host's injector and engine.
    // Without an asset it logs one error naming `host` and stays inert.
    void Awake(IInjector& injector, engine::Engine& engine, const std::string& host);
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
