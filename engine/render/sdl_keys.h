#pragma once
#include <SDL2/SDL_keycode.h>

#include "engine/input/input.h"

namespace engine {

// The engine key for an SDL key, Key::None for keys the game does not use.
Key KeyFromSdl(SDL_Keycode key);

}  // namespace engine
