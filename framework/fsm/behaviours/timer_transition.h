#pragma once
#include <string>

#include "framework/fsm/state_behaviour.h"

namespace Kestrum::Fsm2::Behaviours {

// Requests the sibling `_toState` on every frame once its state has been active for `_delay` seconds.
class TimerTransition : public StateBehaviour {
public:
    float _delay = 1;
    std::string _toState;

    void Update() override;

    static void Reflect(engine::FieldList<TimerTransition>& f) {
        f.Add("_delay", &TimerTransition::_delay).Add("_toState", &TimerTransition::_toState);
    }
};

}  // namespace Kestrum::Fsm2::Behaviours
