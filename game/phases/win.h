#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/click_event.h"
#include "framework/links/link.h"
#include "game/services/game_shared_data.h"
#include "game/services/level_interfaces.h"
#include "game/services/player_skins_model.h"
#include "game/ui/coin_particles.h"
#include "game/ui/screens.h"
#include "game/ui/ui_item_screen.h"

namespace Client::Game {

// The phase after a won level: the new-item screen while skins remain to open by level, then the win
// screen, whose next button flies the reward to the counter and loads the next level.
class Win final : public engine::Component {
public:
    static constexpr const char* kItemName = "NEW ITEM";
    static constexpr int kRewardCoins = 8;
    static constexpr float kLoadDelay = 1.4f;

    engine::Ref<Ui::WinScreen> _winScreen;
    engine::Ref<Ui::UiItemScreen> _itemScreen;
    engine::Ref<engine::ParticleEffect> _fx;  // optional
    float _delayOpenScreen = 1;

    static void Reflect(engine::FieldList<Win>& f) {
        f.Add("_winScreen", &Win::_winScreen)
            .Add("_itemScreen", &Win::_itemScreen)
            .Add("_fx", &Win::_fx)
            .Add("_delayOpenScreen", &Win::_delayOpenScreen);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void EntryStat();
    void LoadNextLevel();

private:
    void ShowWinScreen();
    void OnNextClick();

    Kestrum::Link<Ui::CoinPartilces> _coinParticles;
    Kestrum::Link<ILevelLoader> _levelLoader;
    Kestrum::Link<IGameLevel> _gameLevel;
    Kestrum::Link<GameSharedData> _gameSharedData;
    Kestrum::Link<PlayerSkinsModel> _playerSkinsModel;
    engine::ListenerId _nextListener;
    Ui::Event<>::Token _itemScreenSubscription = 0;
};

}  // namespace Client::Game
