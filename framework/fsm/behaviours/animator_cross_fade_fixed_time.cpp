/*
 * Starts a cross-fade once per state entry, using the animator found at set-up. Nothing is undone
 * on exit, so the animation stays until something else changes it.
 */
#include "framework/fsm/behaviours/animator_cross_fade_fixed_time.h"

#include "framework/links/injector.h"

namespace Client::Fsm {

void AnimatorCrossFadeFixedTime::Awake(IInjector& injector) {
    _animator = injector.GetInternalLink<engine::AnimationController>();
}

void AnimatorCrossFadeFixedTime::Enter() {
    _animator->CrossFade(_animationName, _duration);
}

KESTRUM_REGISTER(AnimatorCrossFadeFixedTime, Kestrum::Fsm2::StateBehaviour, "AnimatorCrossFadeFixedTime")

}  // namespace Client::Fsm
