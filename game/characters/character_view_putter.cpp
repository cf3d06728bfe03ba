/*
 * Plays the putter's scale pulse as a routine whose handle is kept for the next call.
 */
#include "game/characters/character_view_putter.h"

#include "framework/motion/tweener.h"

namespace Client::Characters {

void CharacterViewPutter::Bounce(float toScale) {
    // Without this stop, two overlapping bounces would both drive the same transform.
    if (bounce_) StopRoutine(bounce_);
    bounce_ = StartRoutine(Kestrum::Tweener::Bounce(transform(), toScale, _bounceForce, _duration,
                                                    Kestrum::Tweener::EaseMethod::InOutQuad));
}

}  // namespace Client::Characters

KESTRUM_REGISTER(Client::Characters::CharacterViewPutter, engine::Component, "CharacterViewPutter")
