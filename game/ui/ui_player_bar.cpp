/*
 * Registers the bar component; its methods are inline in the header.
 */
#include "game/ui/ui_player_bar.h"

KESTRUM_REGISTER(Client::Ui::UiPlayerBar, engine::Component, "UiPlayerBar")
