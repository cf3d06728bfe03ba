/*
 * Runs the phase before play. Enabling shows the lobby screen, listens to the start button and
 * opens the skins due for the current level number. Update polls the character as a second way
 * out, and both ways end in OnStartClick.
 */
#include "game/phases/lobby.h"

#include "framework/links/injector.h"
#include "game/services/milestones.h"

namespace Client::Game {

void Lobby::Awake() {
    IInjector& injector = Kestrum::InjectorInParent(sceneObject());
    _playerSkinsModel = injector.GetExternalLink<PlayerSkinsModel>();
    _gameLevel = injector.GetExternalLink<IGameLevel>();
    _playerCharacter = injector.GetExternalLink<Characters::PlayerCharacter>();
}

void Lobby::OnEnable() {
    RecordMilestone(engine(), "phase", {{"name", "Lobby"}});
    _lobbyScreen->sceneObject().SetActive(true);
    _startListener = _lobbyScreen->startButton().onClick().AddListener([this] { OnStartClick(); });
    _playerSkinsModel->ApplyLevelForOpenState(_gameLevel->currentNumber());
}

void Lobby::OnDisable() {
    _lobbyScreen->sceneObject().SetActive(false);
    _lobbyScreen->startButton().onClick().RemoveListener(_startListener);
}

void Lobby::Update() {
    const Characters::PlayerCharacter* character = _playerCharacter.get();
    // The link is empty in a level without a character, and then only the button starts the run.
    if (character && character->state() == Characters::PlayerCharacter::State::DriveBall) OnStartClick();
}

void Lobby::OnStartClick() {
    // This phase is switched off before the run is switched on, so the two do not overlap.
    sceneObject().SetActive(false);
    _runState->SetActive(true);
}

}  // namespace Client::Game

KESTRUM_REGISTER(Client::Game::Lobby, engine::Component, "Lobby")
