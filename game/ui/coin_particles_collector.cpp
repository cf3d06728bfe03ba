/*
 * Turns landed coins into money: while enabled it listens to the CoinPartilces on its own object,
 * adds each reported sum to the linked Money and records a milestone.
 */
#include "game/ui/coin_particles_collector.h"

#include "engine/core/scene_object.h"
#include "game/services/milestones.h"
#include "framework/links/injector.h"

namespace Client::Ui {

void CoinParticlesCollector::Awake() {
    _money = Kestrum::InjectorOf(sceneObject()).GetExternalLink<Money>();
}

void CoinParticlesCollector::OnEnable() {
    _particles = sceneObject().GetComponent<CoinPartilces>();
    _subscription = _particles->onCoinsAdd.Subscribe([this](int32_t amount) { OnCoinsAdd(amount); });
}

void CoinParticlesCollector::OnDisable() {
    // The token ends the subscription, so enabling again does not credit coins twice.
    if (CoinPartilces* particles = _particles.get()) particles->onCoinsAdd.Unsubscribe(_subscription);
}

void CoinParticlesCollector::OnCoinsAdd(int32_t obj) {
    _money->Add(obj);
    // Recorded after Add, so the balance includes these coins.
    RecordMilestone(engine(), "money", {{"amount", obj}, {"balance", _money->amount()}});
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::CoinParticlesCollector, engine::Component, "CoinParticlesCollector")
