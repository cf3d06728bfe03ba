#pragma once
#include "engine/core/engine.h"
#include "engine/report/run_report.h"

namespace Client::Characters {

// The report's "character": the published character's state, score, growth and worn skin, or null when the
// scene has none.
void AddCharacterSection(engine::Engine& engine, engine::RunReport& report);

}  // namespace Client::Characters
