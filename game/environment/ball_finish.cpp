/*
 * Registers the rack component under the name "BallFinish".
 */
#include "game/environment/ball_finish.h"

KESTRUM_REGISTER(Client::Environment::BallFinish, engine::Component, "BallFinish")
