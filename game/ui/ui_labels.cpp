/*
 * Writes the level number and the money amount to labels, reading both through links fetched in
 * Awake. The level is read on enabling, the money every frame.
 */
#include "game/ui/ui_labels.h"

#include <fmt/format.h>

#include "framework/links/injector.h"
#include "game/ui/ui_feel.h"

namespace Client::Controllers {

void UiLevelLabel::Awake() {
    _gameLevel = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<IGameLevel>();
}

void UiLevelLabel::OnEnable() {
    _label->SetText(fmt::format("LEVEL {}", _gameLevel->currentNumber()));
}

void UiMoney::Awake() {
    _money = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<Money>();
}

void UiMoney::OnEnable() {
    // Stands for "nothing shown yet": the first amount is written without a punch.
    _cache = -1;
}

void UiMoney::Update() {
    if (_money->amount() == _cache) return;
    // Keeps the old amount for the comparison below: 40 to 55 punches, 55 to 40 only rewrites.
    const int32_t shown = _cache;
    _cache = _money->amount();
    _label->SetText(std::to_string(_cache));
    if (shown >= 0 && _cache > shown)
        if (auto* punch = sceneObject().GetComponent<Ui::UiPunch>()) punch->Punch();
}

}  // namespace Client::Controllers

KESTRUM_REGISTER(Client::Controllers::UiLevelLabel, engine::Component, "UiLevelLabel")
KESTRUM_REGISTER(Client::Controllers::UiMoney, engine::Component, "UiMoney")
