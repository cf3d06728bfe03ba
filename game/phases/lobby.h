#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/click_event.h"
#include "framework/links/link.h"
#include "game/characters/player_character.h"
#include "game/services/level_interfaces.h"
#include "game/services/player_skins_model.h"
#include "game/ui/screens.h"

namespace Client::Game {

// The phase before the run: shows the lobby screen and opens the skins the level has reached. It is left by
// the start button or, for a player who walks to the finish without pressing it, when the first strike
// begins: otherwise the run phase would never see the level's end.
class Lobby final : public engine::Component {
public:
    engine::Ref<Ui::LobbyScreen> _lobbyScreen;
    engine::Ref<engine::SceneObject> _runState;

    static void Reflect(engine::FieldList<Lobby>& f) {
        f.Add("_lobbyScreen", &Lobby::_lobbyScreen).Add("_runState", &Lobby::_runState);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnStartClick();

    Kestrum::Link<PlayerSkinsModel> _playerSkinsModel;
    Kestrum::Link<IGameLevel> _gameLevel;
    Kestrum::Link<Characters::PlayerCharacter> _playerCharacter;  // absent in a level without one
    engine::ListenerId _startListener;
};

}  // namespace Client::Game
