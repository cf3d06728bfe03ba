/*
 * Switches a skin slot between its looks and writes the texts and icon it is given; which look
 * applies is decided by the caller.
 */
#include "game/ui/ui_skins_popup_slot.h"

namespace Client::Controllers {

void UiSkinsPopupSlot::SetState(State state) {
    // Every state object is set on each call, so the previous look goes off without being
    // remembered.
    _openState->SetActive(state == State::Open);
    _closedLevelState->SetActive(state == State::ClosedLevel);
    _closedMoneyState->SetActive(state == State::ClosedMoney);
    _selectedState->SetActive(state == State::Selected);
    _state = state;
}

void UiSkinsPopupSlot::ClosedMoney_SetCoin(const std::string& text) {
    _closedMoney_CoinLabel->SetText(text);
}

void UiSkinsPopupSlot::ClosedLevel_SetText(const std::string& text) {
    if (engine::TextLabel* label = _closedLevel_Label.get()) label->SetText(text);
}

void UiSkinsPopupSlot::SetIcon(const std::string& sprite) {
    for (const auto& image : _iconImages) image->SetSprite(sprite);
}

}  // namespace Client::Controllers

KESTRUM_REGISTER(Client::Controllers::UiSkinsPopupSlot, engine::Component, "UiSkinsPopupSlot")
