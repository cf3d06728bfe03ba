/*
 * Runs the won-level phase as a chain of steps. Enabling plays the optional effect and, after a
 * delay, EntryStat picks the new-item screen or goes straight to the win screen. The item screen's
 * completion leads to the win screen too, and a click on next starts the coins and then the
 * delayed load. Disabling hides the win screen and drops both subscriptions.
 */
#include "game/phases/win.h"

#include "engine/core/scene_object.h"
#include "framework/links/injector.h"
#include "game/services/milestones.h"

namespace Client::Game {

void Win::Awake() {
    IInjector& injector = Kestrum::InjectorInParent(sceneObject());
    _coinParticles = injector.GetExternalLink<Ui::CoinPartilces>();
    _levelLoader = injector.GetExternalLink<ILevelLoader>();
    _gameSharedData = injector.GetExternalLink<GameSharedData>();
    _playerSkinsModel = injector.GetExternalLink<PlayerSkinsModel>();
    _gameLevel = injector.GetExternalLink<IGameLevel>();
}

void Win::OnEnable() {
    RecordMilestone(engine(), "phase", {{"name", "Win"}});
    if (engine::ParticleEffect* fx = _fx.get()) fx->Play();
    Invoke(&Win::EntryStat, _delayOpenScreen);
}

void Win::EntryStat() {
    // With every slot open there is no next skin to show progress towards.
    if (_playerSkinsModel->IsAllExperienceSlotsOpen()) {
        ShowWinScreen();
        return;
    }
    const int number = _gameLevel->currentNumber();
    const float start = _playerSkinsModel->GetSlotExperienceForOpenNextElementNormalized(0, number);
    const float end = _playerSkinsModel->GetSlotExperienceForOpenNextElementNormalized(1, number);
    // With level-unlocked slots in ascending order a next slot exists here; out of order, show no picture.
    const PlayerSkinsModel::Slot* next = _playerSkinsModel->GetNextOpenSlot();
    const PlayerSkin* skin = next ? next->playerSkin() : nullptr;
    // Subscribed before Show, so that a completion raised during Show is not missed.
    _itemScreenSubscription = _itemScreen->onComplete.Subscribe([this] { ShowWinScreen(); });
    _itemScreen->Show(start, end, kItemName, nullptr, skin ? skin->sprite() : std::string());
}

void Win::ShowWinScreen() {
    _winScreen->sceneObject().SetActive(true);
    _nextListener = _winScreen->nextButton().onClick().AddListener([this] { OnNextClick(); });
    _winScreen->SetRewardText(_gameSharedData->reward);
}

void Win::OnNextClick() {
    _coinParticles->Play(Ui::CoinPartilces::Space::CameraCanvas, _winScreen->rewardPoint().position(),
                         _gameSharedData->reward, kRewardCoins, 0);
    // Hidden so that a second click during the wait cannot play the coins again or schedule
    // another load.
    _winScreen->nextButton().sceneObject().SetActive(false);
    // The 1.4 seconds give the coins time to fly before the level is replaced.
    Invoke(&Win::LoadNextLevel, kLoadDelay);
}

void Win::LoadNextLevel() {
    _levelLoader->LoadNext();
}

void Win::OnDisable() {
    _winScreen->sceneObject().SetActive(false);
    _winScreen->nextButton().onClick().RemoveListener(_nextListener);
    // The token is still 0 if the item screen was skipped.
    if (Ui::UiItemScreen* screen = _itemScreen.get()) screen->onComplete.Unsubscribe(_itemScreenSubscription);
}

}  // namespace Client::Game

KESTRUM_REGISTER(Client::Game::Win, engine::Component, "Win")
