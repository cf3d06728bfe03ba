#pragma once
#include "app/options.h"
#include "engine/core/engine.h"

namespace engine {
class Window;
}

namespace app {

// Adds the engine-wide services the game needs, in frame order: content, settings store, analytics,
// screen interface, physics, navigation, cameras, effects, the GUI pass and, with a window, the renderer.
// Throws when one cannot start.
void InstallServices(engine::Engine& engine, const Options& options, engine::Window* window);

}  // namespace app
