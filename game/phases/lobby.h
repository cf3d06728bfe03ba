#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/click_event.h"
#include "framework/links/link.h"
#include "game/services/level_interfaces.h"
#include "game/services/player_skins_model.h"
#include "game/ui/screens.h"

namespace Client::Game {

// The phase before the run: shows the lobby screen and opens the skins the level has reached.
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

private:
    void OnStartClick();

    Kestrum::Link<PlayerSkinsModel> _playerSkinsModel;
    Kestrum::Link<IGameLevel> _gameLevel;
    engine::ListenerId _startListener;
};

}  // namespace Client::Game
