/*
 * Polls the ball's strength in every Update and calls Play or Stop only when it crosses the
 * threshold, so a running effect is not restarted each frame.
 */
#include "game/environment/ball_fx.h"

#include "framework/links/injector.h"

namespace Client::Ball {

void BallFx::Awake() {
    _health = Kestrum::InjectorOf(sceneObject()).GetInternalLink<Health>();
}

void BallFx::OnEnable() {
    // Forgetting the earlier state makes the next Update at sufficient strength call Play again.
    _state = false;
}

void BallFx::Update() {
    const bool low = _health->current() < _healthForFX;
    if (_state && low) {
        _fx->Stop();
        _state = false;
    } else if (!_state && !low) {
        _fx->Play();
        _state = true;
    }
}

}  // namespace Client::Ball

KESTRUM_REGISTER(Client::Ball::BallFx, engine::Component, "BallFx")
