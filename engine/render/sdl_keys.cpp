/*
 * Translates SDL key codes to engine keys: letters, digits and F1 to F12 by their distance from
 * the first key of their run, the others one by one.
 */
#include "engine/render/sdl_keys.h"

namespace engine {

Key KeyFromSdl(SDL_Keycode key) {
    // Works only while Key lists each of these runs without gaps and in SDL's order.
    auto offset = [](Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); };
    // SDLK_d is 3 past SDLK_a, so it gives the key 3 past Key::A.
    if (key >= SDLK_a && key <= SDLK_z) return offset(Key::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return offset(Key::Num0, key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return offset(Key::F1, key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        // The keypad's Enter counts as Return.
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_PERIOD:
            return Key::Period;
        default:
            return Key::None;
    }
}

}  // namespace engine
