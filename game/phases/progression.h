#pragma once
#include "engine/analytics/analytics.h"
#include "engine/core/engine.h"

namespace Client::Game {

// Sends the progression event "Level n" for the one-based level number through the engine's analytics client.
void SendProgression(engine::Engine& engine, engine::ProgressionStatus status, int levelNumber);

}  // namespace Client::Game
