/*
 * Fills in the win screen's reward label and registers the four screen components under the names
 * given to KESTRUM_REGISTER.
 */
#include "game/ui/screens.h"

#include <string>

namespace Client::Ui {

void WinScreen::SetRewardText(int32_t value) {
    _rewardLabel->SetText(std::to_string(value));
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::LobbyScreen, engine::Component, "LobbyScreen")
KESTRUM_REGISTER(Client::Ui::GameScreen, engine::Component, "GameScreen")
KESTRUM_REGISTER(Client::Ui::WinScreen, engine::Component, "WinScreen")
KESTRUM_REGISTER(Client::Ui::FailScreen, engine::Component, "FailScreen")
