#pragma once
#include <memory>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "framework/links/link.h"
#include "game/services/game_shared_data.h"
#include "game/services/level_loop_system.h"
#include "game/services/money.h"
#include "game/services/player_model.h"

namespace Client {

// Sets up the persistent services once per engine (money, level loop, player record, self-storing assets,
// analytics) and publishes them; publishes a fresh GameSharedData for its own scene while enabled; saves
// everything when the application loses focus. Every level scene holds one.
class InitService final : public engine::Component {
public:
    static constexpr int kCreationPriority = -1000;
    static constexpr const char* kMoneyKey = "money";
    static constexpr const char* kPlayerModelKey = "pm";

    engine::Ref<engine::Template> _levelSystemTemplate;
    std::vector<engine::Ref<engine::Object>> _saveObjects;
    engine::Ref<engine::Template> _analyticsTemplate;  // optional: a client object to keep alive

    static void Reflect(engine::FieldList<InitService>& f) {
        f.Add("_levelSystemTemplate", &InitService::_levelSystemTemplate)
            .Add("_saveObjects", &InitService::_saveObjects)
            .Add("_analyticsTemplate", &InitService::_analyticsTemplate);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

    // The persistent services of `engine`, null before its first set-up.
    static Money* money(engine::Engine& engine) { return Persistent(engine)._money.get(); }
    static Services::LevelLoopSystem* levelSystem(engine::Engine& engine) {
        return Persistent(engine)._levelSystem.get();
    }
    static PlayerModel* playerModel(engine::Engine& engine) { return Persistent(engine)._playerModel.get(); }
    GameSharedData* gameSharedData() const { return _gameSharedData.get(); }

private:
    // What the first InitService of an engine sets up; it lives as long as that engine.
    struct PersistentServices final : engine::Polymorphic {
        bool _isInit = false;
        std::unique_ptr<Money> _money;
        engine::Ref<Services::LevelLoopSystem> _levelSystem;
        std::unique_ptr<PlayerModel> _playerModel;
    };
    static PersistentServices& Persistent(engine::Engine& engine) {
        return engine.Singleton<PersistentServices>();
    }

    void SetUpPersistent(PersistentServices& services);
    void StartAnalytics();

    std::unique_ptr<GameSharedData> _gameSharedData;
};

// Reads all content when the first scene starts, and half a second later loads the scene of the stored level.
class AppInitStartup final : public engine::Component {
public:
    static constexpr float kDelay = 0.5f;

    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadStoredLevel();

    Kestrum::Link<ILevelLoader> _levelLoader;
};

// A marker component with no behaviour.
class PlayerModelConfig final : public engine::Component {};

}  // namespace Client
