/*
 * Turns the joystick's deflection into a state request, polled each frame.
 */
#include "framework/fsm/behaviours/joystick_has_input.h"

#include <glm/geometric.hpp>

#include "framework/links/injector.h"

namespace Client::Fsm {

void JoystickHasInput::Awake(IInjector& injector) {
    _joystick = injector.GetExternalLink<engine::Joystick>();
}

void JoystickHasInput::Update() {
    const bool pushed = glm::length(_joystick->direction()) > kDeadZone;
    // A length of 0.03 gives pushed = false, which matches IsFalse and requests the switch;
    // exactly 0.05 also counts as not pushed.
    if (pushed == (_type == Type::IsTrue)) SetState(_toState);
}

KESTRUM_REGISTER(JoystickHasInput, Kestrum::Fsm2::StateBehaviour, "JoystickHasInput")

}  // namespace Client::Fsm
