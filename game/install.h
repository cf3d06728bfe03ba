#pragma once
#include "engine/core/engine.h"

namespace Client {

struct InstallOptions {
    bool debug = false;  // the debug window may open
};

// The game's one entry point for the program: adds the game's engine services and its run report sections
// ("money", "level", "levels") and answers the report's progress query. Call after the engine's own services.
void Install(engine::Engine& engine, const InstallOptions& options);

}  // namespace Client
