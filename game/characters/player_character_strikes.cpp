#include "engine/core/engine.h"
#include "game/characters/character_view_optional_objects.h"
#include "game/characters/player_character.h"

namespace Client::Characters {

engine::Routine PlayerCharacter::DriveBallProcess() {
    CharacterViewOptionalObjects* optionalObjects =
        sceneObject().GetComponentInChildren<CharacterViewOptionalObjects>();
    _navMeshAgent->SetEnabled(false);
    _animator->CrossFade("Baseball Idle", kCrossFadeSeconds);
    // The stick is gone for the rest of the level.
    _joystick->sceneObject().SetActive(false);
    _uiArcSpan->Show();
    _uiArcSpan->Play();
    if (optionalObjects) {
        engine::SceneObject* part = nullptr;
        if (optionalObjects->TryFind("PutterSpine", part)) part->SetActive(false);
        if (optionalObjects->TryFind("bat", part)) part->SetActive(true);
    }
    while (!_uiArcSpan->isCompleted()) co_await engine::NextFrame{};
    _animator->CrossFade("BaseballStrike", kCrossFadeSeconds);
}

}  // namespace Client::Characters
