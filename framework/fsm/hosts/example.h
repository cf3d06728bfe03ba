#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "framework/fsm/fsm_controller.h"

namespace Kestrum::Fsm2::Example {

// A host that tries to publish its own transform as an internal link before setting up its tree.
// Adding internal links is not supported, so its creation ends there and its controller stays inert.
class Example : public engine::Component {
public:
    FsmController _fsmController;

    void Awake() override;
    void OnEnable() override { _fsmController.SetEnabled(true); }
    void OnDisable() override { _fsmController.SetEnabled(false); }
    void Update() override { _fsmController.Update(); }

    static void Reflect(engine::FieldList<Example>& f) { f.Add("_fsmController", &Example::_fsmController); }
};

}  // namespace Kestrum::Fsm2::Example
