#pragma once
#include "engine/core/engine.h"
#include "engine/core/json.h"

namespace Client {

// Whether the settings store agrees with the game: the stored level and money are the level loop's and the
// money's, the stored skins record holds the skins model's open skins and selection, and the character wears
// the selected skin. {"consistent": bool, "mismatches": ["money: stored 120, the game has 130", ...]}.
// Meant for after a save (a long run's end); before the game has set itself up there is nothing to compare.
engine::Json CheckStore(engine::Engine& engine);

}  // namespace Client
