/*
 * A coin leaves the track by one of two paths: a touching ball is handed the coin and decides what
 * follows, while the tween message pays one coin from here and destroys the object.
 */
#include "game/environment/coin.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "framework/links/injector.h"
#include "game/environment/ball1.h"
#include "game/ui/coin_particles.h"

namespace Client::Ball {

void Coin::RegisterMessages(engine::MessageList& messages) {
    messages.emplace_back("OnTweenComplete", [](engine::Component& c, engine::Object*) {
        static_cast<Coin&>(c).OnTweenComplete();
    });
}

void Coin::Awake() {
    _coinPartilces = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<Ui::CoinPartilces>();
}

void Coin::OnEnable() {
    _triggerActive = true;
}

void Coin::OnTriggerEnter(engine::Collider& other) {
    if (!_triggerActive) return;
    Ball1* ball = other.sceneObject().GetComponentInParent<Ball1>();
    if (!ball) return;
    // Cleared before the call, so a ball with several colliders reports the coin once; OnEnable
    // arms it again.
    _triggerActive = false;
    ball->OnCoinCollision(*this);
}

void Coin::Destroy() {
    engine().Destroy(sceneObject());
}

void Coin::OnTweenComplete() {
    // The coin flies from the first child when there is one, which may stand away from this
    // object's own position.
    const engine::Transform& from = transform().childCount() > 0 ? transform().GetChild(0) : transform();
    _coinPartilces->Play(Ui::CoinPartilces::Space::World, from.position(), 1, 1, 0);
    Destroy();
}

}  // namespace Client::Ball

KESTRUM_REGISTER(Client::Ball::Coin, engine::Component, "Coin")
