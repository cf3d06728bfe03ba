/*
 * Switches skins by toggling the variants' objects, and pulses the body's scale with one routine
 * at a time.
 */
#include "game/characters/character_view_skin.h"

#include "framework/motion/tweener.h"

namespace Client::Characters {

void CharacterViewSkin::SetSkin(std::string_view name) {
    // A name that no variant bears hides them all, after which WornSkin reports null for this
    // model.
    for (const auto& variant : _list)
        if (engine::SceneObject* object = variant.get()) object->SetActive(object->name() == name);
}

void CharacterViewSkin::Bounce(float toScale) {
    if (bounce_) StopRoutine(bounce_);
    bounce_ = StartRoutine(Kestrum::Tweener::Bounce(transform(), toScale, kBounceForce, kBounceDuration,
                                                    Kestrum::Tweener::EaseMethod::InOutQuad));
}

}  // namespace Client::Characters

KESTRUM_REGISTER(Client::Characters::CharacterViewSkin, engine::Component, "CharacterViewSkin")
