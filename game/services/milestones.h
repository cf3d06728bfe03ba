#pragma once
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/json.h"

namespace Client {

// Records a gameplay milestone on the run's timeline; an engine without a timeline (a bare test engine)
// records nothing.
void RecordMilestone(engine::Engine& engine, std::string_view event, engine::Json fields);

// A float as the double with its shortest decimal spelling (1.3f reports 1.3, not 1.2999999523162842).
double ReportedFloat(float value);

}  // namespace Client
