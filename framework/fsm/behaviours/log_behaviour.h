#pragma once
#include <string>

#include "framework/fsm/state_behaviour.h"

namespace Kestrum::Fsm2::Behaviours {

// Logs one authored message on entry and another on exit.
class LogBehaviour : public StateBehaviour {
public:
    std::string _enterMessage;
    std::string _exitMessage;

    void Enter() override;
    void Exit() override;

    static void Reflect(engine::FieldList<LogBehaviour>& f) {
        f.Add("_enterMessage", &LogBehaviour::_enterMessage).Add("_exitMessage", &LogBehaviour::_exitMessage);
    }
};

}  // namespace Kestrum::Fsm2::Behaviours
