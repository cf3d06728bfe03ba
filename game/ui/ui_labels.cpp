#include "game/ui/ui_labels.h"

#include <fmt/format.h>

#include "framework/links/injector.h"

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
    _cache = -1;
}

void UiMoney::Update() {
    if (_money->amount() == _cache) return;
    _cache = _money->amount();
    _label->SetText(std::to_string(_cache));
}

}  // namespace Client::Controllers

KESTRUM_REGISTER(Client::Controllers::UiLevelLabel, engine::Component, "UiLevelLabel")
KESTRUM_REGISTER(Client::Controllers::UiMoney, engine::Component, "UiMoney")
