/*
 * Polls the stick once per update and, when its deflection exceeds 0.05, asks the character for
 * PickUpPutters; the character's SetState then calls Exit here.
 */
#include "game/characters/in_lobby_state.h"

#include <glm/geometric.hpp>

#include "framework/links/injector.h"
#include "game/characters/player_character.h"

namespace Client::Characters {

void InLobbyState::Awake(IInjector& injector) {
    _joystick = injector.GetExternalLink<engine::Joystick>();
    _lobbyVcam = injector.GetExternalLink<engine::VirtualCamera>("player-lobby-vcam");
    _playerCharacter = injector.GetInternalLink<PlayerCharacter>();
}

void InLobbyState::Exit() {
    _lobbyVcam->priority = kLeftLobbyCameraPriority;
}

void InLobbyState::Update() {
    // Exit has already run when SetState returns, so the lobby camera has its lowered priority by
    // then.
    if (glm::length(_joystick->direction()) > kLeaveLength)
        _playerCharacter->SetState(PlayerCharacter::State::PickUpPutters);
}

}  // namespace Client::Characters
