#pragma once
#include <string>

#include "engine/core/engine.h"
#include "engine/core/json.h"

namespace app {

// The report written at exit: frames, seconds, scenes and errors from the engine; the other sections
// (analytics, money, level, settings) are added by whoever owns them.
engine::Json EngineReport(const engine::Engine& engine);
// Writes the report; a failure to write is logged, not fatal.
bool WriteReport(const engine::Json& report, const std::string& path);

}  // namespace app
