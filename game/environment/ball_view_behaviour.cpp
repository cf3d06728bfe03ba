/*
 * Watches the normalized strength and, when it changes, replaces any bounce in progress with one
 * towards the new scale.
 */
#include "game/environment/ball_view_behaviour.h"

#include <algorithm>

#include "framework/links/injector.h"
#include "framework/motion/tweener.h"

namespace Client::Ball {

void BallViewBehaviour::Awake() {
    _health = Kestrum::InjectorOf(sceneObject()).GetInternalLink<Health>();
}

void BallViewBehaviour::OnEnable() {
    // Taking the current value as already seen means enabling alone starts no bounce.
    _cacheNormalized = _health->normalized();
}

void BallViewBehaviour::Update() {
    const float n = _health->normalized();
    if (n == _cacheNormalized) return;
    _cacheNormalized = n;
    // Stopping the old routine first keeps two bounces from writing the same scale.
    StopRoutine(_tweemRoutine);
    // With scales 1 and 2, a half-full strength gives 1.5.
    const float scale = _minScale + (_maxScale - _minScale) * std::clamp(n, 0.f, 1.f);
    _tweemRoutine =
        StartRoutine(Kestrum::Tweener::Bounce(_viewTransform->transform(), scale, kBounceForce,
                                              kBounceDuration, Kestrum::Tweener::EaseMethod::OutQuad));
}

}  // namespace Client::Ball

KESTRUM_REGISTER(Client::Ball::BallViewBehaviour, engine::Component, "BallViewBehaviour")
