#pragma once
#include "engine/report/run_report.h"

namespace Client::Characters {

// The report's "character": the published character's state, score and growth, or null when the scene has
// none.
void AddCharacterSection(engine::RunReport& report);

}  // namespace Client::Characters
