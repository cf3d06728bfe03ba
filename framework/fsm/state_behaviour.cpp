/*
 * Forwards the behaviours' calls to their owning state. The back pointer is set by State::Awake2,
 * so none of these helpers can be used before then, for instance in a constructor.
 */
#include "framework/fsm/state_behaviour.h"

#include "framework/fsm/state.h"

namespace Kestrum::Fsm2 {

void StateBehaviour::SetState(const std::string& name) {
    state->SetStateOfBehaviour(name);
}

float StateBehaviour::GetStateTime() const {
    return state->GetActiveTime();
}

float StateBehaviour::deltaTime() const {
    return state->clock().deltaTime;
}

engine::Random& StateBehaviour::random() const {
    return state->random();
}

KESTRUM_REGISTER(StateBehaviour, StateBehaviour, "StateBehaviour")

}  // namespace Kestrum::Fsm2
