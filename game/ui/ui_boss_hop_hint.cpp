/*
 * Looks up the boss on each enable, then checks its state every frame to switch the hint.
 */
#include "game/ui/ui_boss_hop_hint.h"

#include "framework/links/injector.h"

namespace Client::Ui {

void UiBossHopHint::OnEnable() {
    _boss = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<Environment::Boss>();
    // Sets the hint at once, so it does not keep its earlier state until the next update.
    Update();
}

void UiBossHopHint::Update() {
    const Environment::Boss* boss = _boss.get();
    const bool show = boss && boss->state() == Environment::Boss::State::Falling && boss->hasJump();
    if (_hint->activeSelf() != show) _hint->SetActive(show);
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::UiBossHopHint, engine::Component, "UiBossHopHint")
