/*
 * Builds the event name, "Level 3" for number 3, and passes it to the analytics service. Without
 * that service it logs the dropped event and play goes on.
 */
#include "game/phases/progression.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Client::Game {

void SendProgression(engine::Engine& engine, engine::ProgressionStatus status, int levelNumber) {
    std::string name = fmt::format("Level {}", levelNumber);
    if (auto* analytics = engine.Find<engine::Analytics>())
        analytics->NewProgressionEvent(status, std::move(name));
    else
        engine::log::Warning("no analytics client: progression event {} \"{}\" dropped",
                             engine::ToString(status), name);
}

}  // namespace Client::Game
