/*
 * Registers the player record with the engine's reflection under the name "PlayerModel".
 */
#include "game/services/player_model.h"

KESTRUM_REGISTER(Client::PlayerModel, Client::PlayerModel, "PlayerModel")
