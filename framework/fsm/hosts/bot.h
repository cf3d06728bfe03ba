#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "framework/fsm/fsm_controller.h"
#include "framework/variables/local_variable.h"

namespace Kestrum::Fsm2::Ai {

// Runs its own copy of a state-machine asset with the injector of its own object. Its local variables are
// authored only.
class Bot : public engine::Component {
public:
    FsmController _fsmController;
    SharedObjectNs::BaseVariables::StringLocalVariable _stringLocalVariable;
    SharedObjectNs::BaseVariables::IntLocalVariable intLocalVariable;
    SharedObjectNs::BaseVariables::FloatLocalVariable floatLocalVariable;

    void Awake() override;
    void OnEnable() override { _fsmController.SetEnabled(true); }
    void OnDisable() override { _fsmController.SetEnabled(false); }
    void Update() override { _fsmController.Update(); }

    static void Reflect(engine::FieldList<Bot>& f) {
        f.Add("_fsmController", &Bot::_fsmController)
            .Add("_stringLocalVariable", &Bot::_stringLocalVariable)
            .Add("intLocalVariable", &Bot::intLocalVariable)
            .Add("floatLocalVariable", &Bot::floatLocalVariable);
    }
};

}  // namespace Kestrum::Fsm2::Ai
