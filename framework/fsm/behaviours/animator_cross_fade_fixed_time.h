/*
 * Declares a behaviour that acts only on entry: name and duration are authored through reflection,
 * while the animator comes from the injector when the tree is set up.
 */
#pragma once
#include <string>

#include "engine/anim/animation_controller.h"
#include "framework/fsm/state_behaviour.h"
#include "framework/links/link.h"

namespace Client::Fsm {

// Cross-fades the agent's animation to `_animationName` over `_duration` seconds on entry.
class AnimatorCrossFadeFixedTime : public Kestrum::Fsm2::StateBehaviour {
public:
    std::string _animationName;
    float _duration = 0.25f;

    void Awake(IInjector& injector) override;
    void Enter() override;

    static void Reflect(engine::FieldList<AnimatorCrossFadeFixedTime>& f) {
        f.Add("_animationName", &AnimatorCrossFadeFixedTime::_animationName)
            .Add("_duration", &AnimatorCrossFadeFixedTime::_duration);
    }

private:
    // Left out of Reflect because it is resolved by Awake, which has to run before the first
    // Enter.
    Kestrum::Link<engine::AnimationController> _animator;
};

}  // namespace Client::Fsm
