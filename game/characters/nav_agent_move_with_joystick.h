#pragma once
#include "engine/core/reflect.h"
#include "engine/nav/nav_agent.h"
#include "engine/ui/joystick.h"
#include "framework/fsm/behaviour.h"
#include "framework/links/link.h"

namespace Client::Fsm {

// Walks the navigation agent along the joystick: full deflection is `_speed` units per second, a partial
// one proportionally slower, and the agent faces where it goes.
class NavAgentMoveWithJoystick final : public Kestrum::Behaviour {
public:
    float _speed = 0;

    void Awake(IInjector& injector) override;

    static void Reflect(engine::FieldList<NavAgentMoveWithJoystick>& f) {
        f.Add("_speed", &NavAgentMoveWithJoystick::_speed);
    }

protected:
    void Enter() override;
    void Update() override;

private:
    Kestrum::Link<engine::Joystick> _joystick;
    Kestrum::Link<engine::NavAgent> _navMeshAgent;
};

}  // namespace Client::Fsm
