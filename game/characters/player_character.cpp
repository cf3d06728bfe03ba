/*
 * Drives the character through lobby, walking and two strikes with one state variable. Awake
 * fetches the links, OnEnable applies the skin and enters the lobby, and Update forwards to the
 * lobby or walking object. Pick-up messages raise the shared score, from which the evolution level
 * is derived, or start the first strike at an object tagged "Finish". The second strike is started
 * from outside through BeginDriveBall2. The strikes themselves are routines, so Update has nothing
 * to do for them.
 */
#include "game/characters/player_character.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/links/injector.h"
#include "game/characters/character_view_skin.h"
#include "game/environment/pick_up_item.h"
#include "game/services/milestones.h"

namespace Client::Characters {

using SharedObjectNs::BaseVariables::IntVariable;

void PlayerCharacter::RegisterMessages(engine::MessageList& messages) {
    messages.emplace_back("OnPickUpTriggerEnter", [](engine::Component& c, engine::Object* argument) {
        // A null argument also gives a null cast, so it takes the same error path as an object of
        // another type.
        auto* collider = dynamic_cast<engine::Collider*>(argument);
        if (!collider) engine::ThrowMissingReference(typeid(engine::Collider));
        static_cast<PlayerCharacter&>(c).OnPickUpTriggerEnter(*collider);
    });
}

void PlayerCharacter::Awake() {
    IInjector& injector = Kestrum::InjectorOf(sceneObject());
    _ball = injector.GetExternalLink<Ball::Ball1>();
    _animator = injector.GetInternalLink<engine::AnimationController>();
    _joystick = injector.GetExternalLink<engine::Joystick>();
    _scoreVariable = injector.GetInternalLink<IntVariable>("score");
    _scoreMaxVariable = injector.GetInternalLink<IntVariable>("score-max");
    _navMeshAgent = injector.GetInternalLink<engine::NavAgent>();
    _uiArcSpan = injector.GetExternalLink<UiArcSpan>();
    _viewEvolutionData = injector.GetInternalLink<EvolutionData>("view-evolution-data");
    _playerSkinsModel = injector.GetExternalLink<PlayerSkinsModel>();
    if (_scoreMaxVariable->value <= 0)
        engine::log::Warning("\"score-max\" of {} is {}; the score bar stays empty", sceneObject().path(),
                             _scoreMaxVariable->value);
    // The two mode objects are not components, so they are awakened from here and share this
    // injector.
    _pickUpPuttersState.Awake(injector);
    _inLobbyState.Awake(injector);
}

// Runs at each enabling, so a character that is switched off and on starts again in the lobby.
void PlayerCharacter::OnEnable() {
    ApplySkin();
    StateEntry();
}

void PlayerCharacter::Update() {
    StateUpdate();
}

void PlayerCharacter::ApplySkin() {
    PlayerSkinsModel::Slot* slot = _playerSkinsModel->selected();
    // With no skin selected, the view keeps the one it has.
    if (!slot) return;
    engine::Ref<CharacterViewSkin> view = _animator->sceneObject().GetComponent<CharacterViewSkin>();
    view->SetSkin(engine::Ref<PlayerSkin>(slot->playerSkin())->viewName());
}

int32_t PlayerCharacter::GetEvolutionLevelNumber() const {
    // The table's index starts at 0 and levels start at 1: a score in the first step gives index
    // 0, level 1.
    return _viewEvolutionData->GetLevelIndex(_scoreVariable->value) + 1;
}

float PlayerCharacter::GetScoreNormalized() const {
    return ScoreFraction(_scoreVariable->value, _scoreMaxVariable->value);
}

void PlayerCharacter::OnPickUpTriggerEnter(engine::Collider& collider) {
    if (auto* item = collider.sceneObject().GetComponent<Environment::PickUpItem>()) {
        const int32_t level = GetEvolutionLevelNumber();
        const std::string& name = item->sceneObject().name();
        // An item that needs level 2 is refused at level 1 and taken at level 2. A refused item is
        // not destroyed and the score stays as it was.
        if (item->evolutionMinLevel() > level) {
            ShowFeedback(*_toWeakLabelTemplate);
            RecordMilestone(engine(), "too-weak",
                            {{"item", name}, {"needs", item->evolutionMinLevel()}, {"level", level}});
            return;
        }
        // The score stops at the maximum: with a maximum of 10, a score of 9 becomes 10, and a
        // further item leaves it at 10.
        _scoreVariable->value = std::min(_scoreVariable->value + 1, _scoreMaxVariable->value);
        // The level is computed again because the added point may have raised it. Destroy comes
        // afterwards, while the item's name is no longer needed.
        RecordMilestone(
            engine(), "pickup",
            {{"item", name}, {"score", _scoreVariable->value}, {"level", GetEvolutionLevelNumber()}});
        item->Destroy();
        ShowFeedback(*_worldTweenIconTemplate);
        return;
    }
    // Reached only by objects without a PickUpItem, since both item branches return.
    if (collider.sceneObject().CompareTag("Finish")) SetState(State::DriveBall);
}

engine::SceneObject& PlayerCharacter::ShowFeedback(const engine::Template& original) {
    engine::SceneObject& copy =
        engine().Instantiate(original.root(), glm::vec3(0), glm::quat(1, 0, 0, 0), &sceneObject());
    // Replaces the position given to Instantiate with one relative to the character, so the copy
    // moves along with it.
    copy.transform().SetLocalPosition(kFeedbackPosition);
    return copy;
}

void PlayerCharacter::BeginDriveBall2(const glm::vec3& startPoint, const glm::vec3& endPoint,
                                      std::function<void(int32_t)> onComplete) {
    // The start point and the parameters are set before SetState, because entering the state reads
    // vector1 at once. The callback is read later, at the end of the strike.
    transform().SetPosition(startPoint);
    _stateData.vector1 = endPoint;
    _stateData.callback1 = std::move(onComplete);
    SetState(State::DriveBalll2);
}

// Enters the new state, then leaves the old one, and only then stores the new value. Going from
// InLobby to PickUpPutters therefore runs the walking mode's Enter before the lobby's Exit, and
// code called from an Enter still sees the old `_state`.
void PlayerCharacter::SetState(State state) {
    switch (state) {
        case State::DriveBall:
            StartRoutine(DriveBallProcess());
            break;
        case State::PickUpPutters:
            _pickUpPuttersState.Enter();
            break;
        case State::DriveBalll2:
            DriveBall2_Enter();
            break;
        case State::InLobby:
        case State::None:
            break;
    }
    switch (_state) {
        case State::PickUpPutters:
            _pickUpPuttersState.Exit();
            break;
        case State::InLobby:
            _inLobbyState.Exit();
            break;
        case State::DriveBall:
        case State::DriveBalll2:
        case State::None:
            break;
    }
    _state = state;
    RecordMilestone(engine(), "character-state", {{"state", engine::EnumName(state)}});
}

void PlayerCharacter::StateEntry() {
    // With None as the old state, SetState runs no Exit for whatever state was active before.
    _state = State::None;
    SetState(State::InLobby);
}

void PlayerCharacter::StateUpdate() {
    switch (_state) {
        case State::InLobby:
            _inLobbyState.Update();
            break;
        case State::PickUpPutters:
            _pickUpPuttersState.Update();
            break;
        case State::DriveBall:
        case State::DriveBalll2:
        case State::None:
            break;
    }
}

}  // namespace Client::Characters

KESTRUM_REGISTER(Client::Characters::PlayerCharacter, engine::Component, "PlayerCharacter")
