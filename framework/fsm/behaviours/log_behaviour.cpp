/*
 * Writes the authored messages as the state is entered and left; the exit message follows only an
 * entry that reached this behaviour.
 */
#include "framework/fsm/behaviours/log_behaviour.h"

#include "engine/core/log.h"

namespace Kestrum::Fsm2::Behaviours {

void LogBehaviour::Enter() {
    engine::log::Info(_enterMessage);
}

void LogBehaviour::Exit() {
    engine::log::Info(_exitMessage);
}

KESTRUM_REGISTER(LogBehaviour, StateBehaviour, "LogBehaviour")

}  // namespace Kestrum::Fsm2::Behaviours
