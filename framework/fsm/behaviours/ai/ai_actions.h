#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/anim/animation_controller.h"
#include "engine/nav/nav_agent.h"
#include "framework/fsm/behaviours/ai/ai_data.h"
#include "framework/fsm/behaviours/ai/ai_target.h"
#include "framework/fsm/state_behaviour.h"
#include "framework/links/link.h"

namespace Kestrum::Fsm2::Behaviours::Ai {

// The cross-fade time of the agent actions' animations, in seconds.
inline constexpr float kActionCrossFade = 0.25f;

// Stands still: plays its animation and drops the agent's path.
class AiIdleAction : public StateBehaviour {
public:
    std::string _animationName = "idle";

    void Awake(IInjector& injector) override;
    void Enter() override;

    static void Reflect(engine::FieldList<AiIdleAction>& f) { f.Add("_animationName", &AiIdleAction::_animationName); }

private:
    Link<engine::AnimationController> _animator;
    Link<engine::NavAgent> _navAgent;
};

// Walks to the shared destination and requests `_completeToState` once less than half a unit is left.
class AiMoveToAction : public StateBehaviour {
public:
    static constexpr float kArrivalDistance = 0.5f;

    std::string _completeToState;
    std::string _animationName = "walk";

    void Awake(IInjector& injector) override;
    void Enter() override;
    void Update() override;
    // Drops the path however the state is left, so the agent does not walk on under another state.
    void Exit() override;

    static void Reflect(engine::FieldList<AiMoveToAction>& f) {
        f.Add("_completeToState", &AiMoveToAction::_completeToState)
            .Add("_animationName", &AiMoveToAction::_animationName);
    }

private:
    Link<AiData> _aiData;
    Link<engine::NavAgent> _navAnent;
    Link<engine::AnimationController> _animator;
};

// Chases the finder's target. The agent is re-aimed only when the target has moved more than
// `kReaimDistance` from the point it is heading for; the chase is complete when less than
// `kCompleteDistance` of the path is left, and failed as soon as the finder loses the target.
class AiPursuitAction : public StateBehaviour {
public:
    static constexpr float kReaimDistance = 1.5f;
    static constexpr float kCompleteDistance = 2;

    std::string _failedToState;
    std::string _completeToState;

    void Awake(IInjector& injector) override;
    // Entered without any target, it aims nowhere; its first update then fails the chase.
    void Enter() override;
    void Update() override;

    static void Reflect(engine::FieldList<AiPursuitAction>& f) {
        f.Add("_failedToState", &AiPursuitAction::_failedToState)
            .Add("_completeToState", &AiPursuitAction::_completeToState);
    }

private:
    Link<IAiTargetFinder> _aiTargetFinder;
    Link<engine::NavAgent> _navAnent;
    Link<engine::AnimationController> _animator;
    glm::vec3 _destination{0};
};

// Picks a destination on the ground plane (y = 0), x and z uniform within the authored bounds.
class AiSetRandomDestinationAction : public StateBehaviour {
public:
    glm::vec2 _min{0};
    glm::vec2 _max{0};

    void Awake(IInjector& injector) override;
    void Enter() override;

    static void Reflect(engine::FieldList<AiSetRandomDestinationAction>& f) {
        f.Add("_min", &AiSetRandomDestinationAction::_min).Add("_max", &AiSetRandomDestinationAction::_max);
    }

private:
    Link<AiData> _aiData;
};

}  // namespace Kestrum::Fsm2::Behaviours::Ai
