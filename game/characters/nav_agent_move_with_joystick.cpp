/*
 * Moves the agent by hand from the stick: Enter takes rotation away from the agent, and Update
 * then writes both the step and the facing.
 */
#include "game/characters/nav_agent_move_with_joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "framework/links/injector.h"

namespace Client::Fsm {

void NavAgentMoveWithJoystick::Awake(IInjector& injector) {
    _navMeshAgent = injector.GetInternalLink<engine::NavAgent>();
    _joystick = injector.GetExternalLink<engine::Joystick>();
}

void NavAgentMoveWithJoystick::Enter() {
    // The piece turns the agent itself.
    _navMeshAgent->updateRotation = false;
}

void NavAgentMoveWithJoystick::Update() {
    const glm::vec2 stick = _joystick->direction();
    const glm::vec3 d(stick.x, 0, stick.y);
    // The squared length is compared, so the dead zone is a deflection of 0.1. It also keeps
    // LookRotation from getting a zero direction.
    if (glm::dot(d, d) <= 0.01f) return;
    engine::NavAgent& agent = *_navMeshAgent;
    agent.Move(d * agent.engine().time().deltaTime * _speed);
    agent.transform().SetRotation(engine::LookRotation(d, engine::kUp));
}

}  // namespace Client::Fsm
