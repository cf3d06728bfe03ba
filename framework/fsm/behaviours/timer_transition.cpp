/*
 * Requests a switch by comparing the state's active time, which restarts on each entry, with the
 * delay.
 */
#include "framework/fsm/behaviours/timer_transition.h"

namespace Kestrum::Fsm2::Behaviours {

void TimerTransition::Update() {
    if (GetStateTime() >= _delay) SetState(_toState);
}

KESTRUM_REGISTER(TimerTransition, StateBehaviour, "TimerTransition")

}  // namespace Kestrum::Fsm2::Behaviours
