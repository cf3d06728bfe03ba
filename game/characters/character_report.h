#pragma once
#include "engine/core/engine.h"
#include "engine/report/run_report.h"

namespace Client::Characters {

class PlayerCharacter;

// The name of the skin variant the character shows, or null when it shows none.
engine::Json WornSkin(const PlayerCharacter& character);

// The report's "character": the published character's state, score, growth and worn skin, or null when the
// scene has none.
void AddCharacterSection(engine::Engine& engine, engine::RunReport& report);

}  // namespace Client::Characters
