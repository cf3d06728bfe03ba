#pragma once
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
class Window;
}

namespace app {

// Lobbies are about 40 units across: 0.3-unit cells keep a level's first load within a frame's budget.
inline constexpr engine::NavBuildSettings kNavigationSettings{.cellSize = 0.3f};

// Adds the engine-wide services the game needs, in frame order: content, settings store, analytics,
// screen interface, physics, navigation, cameras, effects, the GUI pass and, with a window, the renderer.
// Throws when one cannot start.
void InstallServices(engine::Engine& engine, const Options& options, engine::Window* window);

}  // namespace app
