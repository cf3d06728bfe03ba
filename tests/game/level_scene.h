/*
 * Builds a small playable level in code and keeps pointers to the parts that tests press and
 * inspect. The fixture's constructor writes the assets and registers Build for four levels;
 * StartLevel then loads one of them, and each build overwrites parts_, so after a reload the tests
 * see the new objects. The skins model and the level loop outlive a scene: they are created once
 * and handed to each build. The lobby links to the run, and the run to win and fail, so switching
 * these objects on and off moves the level along.
 */
#pragma once
// A level scene built in code: services, a link registry, the four phases with their screens, the new-item
// screen and the coin flight, all below one injector.
#include <string>

#include "engine/content/animation_curve.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "framework/links/scene_link_registrator.h"
#include "framework/links/shared_object.h"
#include "game/phases/fail.h"
#include "game/phases/lobby.h"
#include "game/phases/run.h"
#include "game/phases/win.h"
#include "game/services/init_service.h"
#include "game/services/player_skins_model.h"
#include "game/ui/coin_particles_collector.h"
#include "game/ui/coin_particles.h"
#include "game/ui/screens.h"
#include "game/ui/ui_item_screen.h"
#include "tests/game/game_fixture.h"

namespace test {

// A straight flight: progress equals the flight time, 0 before departure and 1 on arrival.
inline engine::AnimationCurve LinearCurve() {
    // Both tangents are 1, the slope between the two keys, so the curve has no easing at either
    // end.
    return engine::AnimationCurve({{.time = 0, .value = 0, .inTangent = 1, .outTangent = 1},
                                   {.time = 1, .value = 1, .inTangent = 1, .outTangent = 1}});
}

// Plain pointers into the scene built last; the scene owns the objects. A reload makes them stale
// until Build fills a new set, so read parts_ again after a level change instead of keeping a
// copy.
struct LevelParts {
    Client::Game::Lobby* lobby = nullptr;
    Client::Game::Run* run = nullptr;
    Client::Game::Win* win = nullptr;
    Client::Game::Fail* fail = nullptr;
    Client::Ui::LobbyScreen* lobbyScreen = nullptr;
    Client::Ui::GameScreen* gameScreen = nullptr;
    Client::Ui::WinScreen* winScreen = nullptr;
    Client::Ui::FailScreen* failScreen = nullptr;
    Client::Ui::UiItemScreen* itemScreen = nullptr;
    Client::Ui::CoinPartilces* coins = nullptr;
    Client::InitService* services = nullptr;
    engine::Button* startButton = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* restartButton = nullptr;
    engine::TextLabel* rewardLabel = nullptr;
    engine::UiImage* itemImage = nullptr;
    engine::UiImage* progressImage = nullptr;
    engine::TextLabel* progressLabel = nullptr;
};

class LevelFixture : public GameFixture {
protected:
    // Slots 0 and 2 open by level number, at 1 and at 4, and the phase tests depend on both: at
    // level 1 slot 2 is the next skin to show, and at level 4 none is left. Slot 1 has a price and
    // unlock level 0, so it takes no part in that sequence.
    static constexpr const char* kSkins =
        R"({"$type": "PlayerSkinsModel", "_saveKey": "skins", "_slotModels": [
        {"unlockLevel": 1, "_playerSkin": "assets/SkinA.asset.json"},
        {"unlockLevel": 0, "unlockMoney": 500},
        {"unlockLevel": 4, "_playerSkin": "assets/SkinC.asset.json"}]})";

    LevelFixture() {
        WriteContent("assets/SkinA.asset.json",
                     R"({"$type": "PlayerSkin", "_sprite": "sprites/a.png", "_viewName": "A"})");
        WriteContent("assets/SkinC.asset.json",
                     R"({"$type": "PlayerSkin", "_sprite": "sprites/c.png", "_viewName": "C"})");
        WriteContent("templates/Coin.template.json", R"({"name": "CoinIcon"})");
        loop_ = &LevelLoopTemplate({"L1", "L2", "L3", "L4", "L5"}, 1);
        // The four entries share one builder. It assigns parts_, so a load started by the game
        // itself, such as the restart, also refreshes the pointers. L5 gets no builder here: after
        // moving on to it, parts_ still holds the pointers of the level before.
        scenes_->builders["L1"] = scenes_->builders["L2"] = scenes_->builders["L3"] =
            scenes_->builders["L4"] = [this](engine::Scene& s) { parts_ = Build(s); };
    }

    // Loads on first use and then returns the same object, so each build and each check in a test
    // refers to one model. The skin files named in kSkins must exist by then, which the
    // constructor sees to.
    Client::PlayerSkinsModel& Skins() {
        if (!skins_) {
            WriteContent("assets/Skins.asset.json", kSkins);
            skins_ = &content_->Load<Client::PlayerSkinsModel>("assets/Skins.asset.json");
        }
        return *skins_;
    }

    static engine::Button& AddButton(engine::SceneObject& parent, const std::string& name) {
        return parent.AddChild(name).AddComponent<engine::Button>();
    }

    // Creates targets before the components that refer to them: services, coins and screens first,
    // phases last. Screens and phases that must not run yet are switched off before their
    // component is added, which leaves the lobby and its screen as the only active phase and
    // screen.
    LevelParts Build(engine::Scene& scene) {
        LevelParts p;
        engine::SceneObject& level = scene.CreateObject("Level");
        level.AddComponent<SharedObject>();

        p.services = &level.AddChild("Services").AddComponent<Client::InitService>();
        p.services->_levelSystemTemplate = loop_;
        p.services->_saveObjects = {&Skins()};

        engine::SceneObject& coins = level.AddChild("Coins");
        coins.AddComponent<SharedObject>();
        p.coins = &coins.AddComponent<Client::Ui::CoinPartilces>();
        coins.AddComponent<Client::Ui::CoinParticlesCollector>();
        p.coins->_templates = {&content_->LoadTemplate("templates/Coin.template.json")};
        engine::SceneObject& counter = level.AddChild("Counter");
        counter.transform().SetPosition({300, 900, 0});
        p.coins->_targetPositions = {&counter};
        p.coins->_moveCurve = LinearCurve();

        auto& registry = level.AddChild("Registry").AddComponent<Kestrum::SceneLinkRegistrator>();
        registry._typeLinks = {&Skins(), p.coins};

        engine::SceneObject& lobbyScreen = level.AddChild("LobbyScreen");
        p.lobbyScreen = &lobbyScreen.AddComponent<Client::Ui::LobbyScreen>();
        p.startButton = &AddButton(lobbyScreen, "Start");
        p.lobbyScreen->_startButton = p.startButton;

        engine::SceneObject& gameScreen = level.AddChild("GameScreen");
        gameScreen.SetActive(false);
        p.gameScreen = &gameScreen.AddComponent<Client::Ui::GameScreen>();

        engine::SceneObject& winScreen = level.AddChild("WinScreen");
        winScreen.SetActive(false);
        p.winScreen = &winScreen.AddComponent<Client::Ui::WinScreen>();
        p.nextButton = &AddButton(winScreen, "Next");
        engine::SceneObject& rewardPoint = winScreen.AddChild("RewardPoint");
        rewardPoint.transform().SetPosition({540, 960, 0});
        p.rewardLabel = &winScreen.AddChild("Reward").AddComponent<engine::TextLabel>();
        p.winScreen->_nextButton = p.nextButton;
        p.winScreen->_rewardPoint = &rewardPoint;
        p.winScreen->_rewardLabel = p.rewardLabel;

        engine::SceneObject& failScreen = level.AddChild("FailScreen");
        failScreen.SetActive(false);
        p.failScreen = &failScreen.AddComponent<Client::Ui::FailScreen>();
        p.restartButton = &AddButton(failScreen, "Restart");
        p.failScreen->_restartButton = p.restartButton;

        engine::SceneObject& itemScreen = level.AddChild("ItemScreen");
        itemScreen.SetActive(false);
        p.itemScreen = &itemScreen.AddComponent<Client::Ui::UiItemScreen>();
        p.itemScreen->_itemNameLabel = &itemScreen.AddChild("Name").AddComponent<engine::TextLabel>();
        p.progressLabel = &itemScreen.AddChild("Percent").AddComponent<engine::TextLabel>();
        p.itemScreen->_progressLabel = p.progressLabel;
        p.itemImage = &itemScreen.AddChild("Picture").AddComponent<engine::UiImage>();
        p.itemScreen->_image = p.itemImage;
        p.progressImage = &itemScreen.AddChild("Bar").AddComponent<engine::UiImage>();
        p.itemScreen->_progressImages = {p.progressImage};
        p.itemScreen->_modelParent = &itemScreen.AddChild("Model");

        // All four phase objects exist before a phase component is added, because the run needs
        // the win and fail objects as its targets.
        engine::SceneObject& lobby = level.AddChild("Lobby");
        engine::SceneObject& run = level.AddChild("Run");
        engine::SceneObject& win = level.AddChild("Win");
        engine::SceneObject& fail = level.AddChild("Fail");
        run.SetActive(false);
        win.SetActive(false);
        fail.SetActive(false);
        p.lobby = &lobby.AddComponent<Client::Game::Lobby>();
        p.lobby->_lobbyScreen = p.lobbyScreen;
        p.lobby->_runState = &run;
        p.run = &run.AddComponent<Client::Game::Run>();
        p.run->_gameScreen = p.gameScreen;
        p.run->_winState = &win;
        p.run->_failState = &fail;
        p.win = &win.AddComponent<Client::Game::Win>();
        p.win->_winScreen = p.winScreen;
        p.win->_itemScreen = p.itemScreen;
        p.fail = &fail.AddComponent<Client::Game::Fail>();
        p.fail->_failScreen = p.failScreen;
        return p;
    }

    // Starts the level scene of the stored level, as the start-up would.
    void StartLevel(const std::string& name = "L1") {
        StartScene(name, [this](engine::Scene& s) { parts_ = Build(s); });
    }
    // Invokes the listeners directly, with no pointer event, so what they change can be checked
    // without a Step.
    static void Click(engine::Button& button) { button.onClick().Invoke(button); }
    // False as well when only a parent is off, which activeSelf() would not tell.
    static bool Active(const engine::Component* c) { return c->sceneObject().activeInHierarchy(); }

    engine::Template* loop_ = nullptr;
    Client::PlayerSkinsModel* skins_ = nullptr;
    LevelParts parts_;
};

}  // namespace test
