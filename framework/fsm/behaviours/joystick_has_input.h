#pragma once
#include <array>
#include <string>
#include <utility>

#include "engine/ui/joystick.h"
#include "framework/fsm/state_behaviour.h"
#include "framework/links/link.h"

namespace Client::Fsm {

// Requests `_toState` on every frame while the on-screen joystick is pushed (IsTrue: its direction is
// longer than 0.05) or left alone (IsFalse: it is not).
class JoystickHasInput : public Kestrum::Fsm2::StateBehaviour {
public:
    static constexpr float kDeadZone = 0.05f;

    enum class Type { IsTrue = 0, IsFalse = 1 };
    friend constexpr auto EnumNames(Type) {
        return std::array{std::pair{Type::IsTrue, "IsTrue"}, std::pair{Type::IsFalse, "IsFalse"}};
    }

    Type _type = Type::IsTrue;
    std::string _toState;

    // The joystick is a scene-wide link: none published leaves the link empty, and the updates then fail.
    void Awake(IInjector& injector) override;
    void Update() override;

    static void Reflect(engine::FieldList<JoystickHasInput>& f) {
        f.Add("_type", &JoystickHasInput::_type).Add("_toState", &JoystickHasInput::_toState);
    }

private:
    Kestrum::Link<engine::Joystick> _joystick;
};

}  // namespace Client::Fsm
