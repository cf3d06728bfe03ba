/*
 * Declares the walking mode as a plain object that its owner drives through Awake, Enter, Update
 * and Exit. The four pieces are held by value and live as long as the mode does. The sub-state
 * changes through the private SetState, and outsiders can read it through state().
 */
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "engine/anim/animation_controller.h"
#include "engine/core/reflect.h"
#include "engine/ui/joystick.h"
#include "framework/links/link.h"
#include "game/characters/camera_behaviour.h"
#include "game/characters/nav_agent_move_with_joystick.h"
#include "game/characters/scale_bar_behaviour.h"
#include "game/characters/view_behaviour.h"

namespace Client::Characters {

// The walk-and-pick-up mode: idles or walks with the stick, and runs the view, camera and score-bar pieces.
class PickUpPutters {
public:
    // None is the value before the first Enter, and StateEntry passes through it again on a
    // restart.
    enum class State : int32_t { None = 0, Idle = 1, Walk = 2 };
    static constexpr float kWalkLength = 0.05f;
    static constexpr float kCrossFadeSeconds = 0.25f;

    // The pieces are public fields and are listed in Reflect by name; a new piece with reflected
    // settings needs an entry there too.
    Fsm::NavAgentMoveWithJoystick _moveBehaviour;
    ViewBehaviour _viewBehaviour;
    CameraBehaviour _cameraBehaviour;
    ScaleBarBehaviour _scaleBarBehaviour;

    void Awake(IInjector& injector);
    void Enter();
    void Exit();
    void Update();
    // After Exit this still gives the last sub-state, because Exit does not reset it.
    State state() const { return _state; }

    static void Reflect(engine::FieldList<PickUpPutters>& f) {
        f.Add("_moveBehaviour", &PickUpPutters::_moveBehaviour)
            .Add("_viewBehaviour", &PickUpPutters::_viewBehaviour)
            .Add("_cameraBehaviour", &PickUpPutters::_cameraBehaviour)
            .Add("_scaleBarBehaviour", &PickUpPutters::_scaleBarBehaviour);
    }

private:
    void SetState(State state);
    void StateEntry();
    void StateUpdate();
    void Idle_Enter();
    void Idle_Update();
    void Walk_Enter();
    void Walk_Exit();
    void Walk_Update();
    float StickLength() const;

    Kestrum::Link<engine::AnimationController> _animator;
    Kestrum::Link<engine::Joystick> _joystick;
    State _state = State::None;
};

// Pairs each state with its text; a state added to the enum needs its pair here as well.
constexpr auto EnumNames(PickUpPutters::State) {
    using S = PickUpPutters::State;
    return std::array{std::pair{S::None, "None"}, std::pair{S::Idle, "Idle"}, std::pair{S::Walk, "Walk"}};
}

}  // namespace Client::Characters
