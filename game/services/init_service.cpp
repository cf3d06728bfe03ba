#include "game/services/init_service.h"

#include "engine/analytics/analytics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/report/run_report.h"
#include "engine/settings/settings_store.h"
#include "framework/links/injector.h"
#include "framework/links/scene_link_registrator.h"
#include "game/characters/character_report.h"
#include "game/phases/level_results.h"
#include "game/services/settings_access.h"
#include "game/services/so_save.h"
#include "game/services/stored_record.h"

namespace Client {

using Kestrum::SceneLinkRegistrator;

bool InitService::_isInit = false;
std::unique_ptr<Money> InitService::_money;
engine::Ref<Services::LevelLoopSystem> InitService::_levelSystem;
std::unique_ptr<PlayerModel> InitService::_playerModel;
engine::Polymorphic* InitService::_publishedLevelSystem = nullptr;

void InitService::OnEnable() {
    SetSettings(&engine().Get<engine::SettingsStore>());
    if (!_isInit) SetUpProcess();
    if (auto* report = engine().Find<engine::RunReport>()) Characters::AddCharacterSection(*report);
    LevelResults::Install(engine());
    _gameSharedData = std::make_unique<GameSharedData>();
    SceneLinkRegistrator::AddLink(_gameSharedData.get());
}

void InitService::OnDisable() {
    if (_gameSharedData) SceneLinkRegistrator::DelLink(_gameSharedData.get());
}

void InitService::SetUpProcess() {
    _isInit = true;
    engine::SettingsStore& store = engine().Get<engine::SettingsStore>();

    _money = std::make_unique<Money>(0);
    _money->SetAmount(engine::ReadStoredInt(store, kMoneyKey, 0));
    SceneLinkRegistrator::AddLink(_money.get());

    engine::SceneObject& loop = engine().Instantiate(_levelSystemTemplate->root());
    engine().KeepAlive(loop);
    _levelSystem = loop.GetComponent<Services::LevelLoopSystem>();
    if (_levelSystem) {
        _publishedLevelSystem = _levelSystem.get();
        SceneLinkRegistrator::AddLink(_publishedLevelSystem);
    } else {
        engine::log::Error("the level loop template '{}' has no LevelLoopSystem",
                           _levelSystemTemplate->contentPath());
    }

    LoadPlayerModel();
    SceneLinkRegistrator::AddLink(_playerModel.get());

    for (const auto& object : _saveObjects)
        if (auto* saving = dynamic_cast<ISoSave*>(object.get())) saving->Load();

    StartAnalytics();
}

void InitService::LoadPlayerModel() {
    _playerModel = std::make_unique<PlayerModel>();
    ReadStoredRecord(engine().Get<engine::SettingsStore>(), kPlayerModelKey, *_playerModel);
}

void InitService::StartAnalytics() {
    if (_analyticsTemplate) engine().KeepAlive(engine().Instantiate(_analyticsTemplate->root()));
    // The program may have opened the client on a file of its choosing already; then this does nothing.
    if (auto* analytics = engine().Find<engine::Analytics>())
        analytics->Initialize(engine::DefaultAnalyticsPath());
    else
        engine::log::Warning("the engine has no analytics client; progression events are not sent");
}

void InitService::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    engine::SettingsStore& store = engine().Get<engine::SettingsStore>();
    // A set-up that failed part way (say, a missing template) leaves later services unmade: save what exists.
    if (_money) store.SetInt(kMoneyKey, _money->amount());
    if (_playerModel) store.SetString(kPlayerModelKey, engine::RecordToJson(*_playerModel));
    for (const auto& object : _saveObjects)
        if (auto* saving = dynamic_cast<ISoSave*>(object.get())) saving->Save();
    store.Flush();
}

void InitService::ResetProcessServices() {
    SceneLinkRegistrator::DelLink(_money.get());
    SceneLinkRegistrator::DelLink(_publishedLevelSystem);
    SceneLinkRegistrator::DelLink(_playerModel.get());
    _money.reset();
    _levelSystem = nullptr;
    _publishedLevelSystem = nullptr;
    _playerModel.reset();
    _isInit = false;
    SetSettings(nullptr);
}

void AppInitStartup::Awake() {
    _levelLoader = Kestrum::InjectorOf(sceneObject()).GetExternalLink<ILevelLoader>();
}

void AppInitStartup::Start() {
    StartRoutine(LoadStoredLevel());
}

engine::Routine AppInitStartup::LoadStoredLevel() {
    co_await engine::WaitSeconds{kDelay};
    _levelLoader->Reload();
}

}  // namespace Client

KESTRUM_REGISTER(Client::InitService, engine::Component, "InitService")
KESTRUM_REGISTER(Client::AppInitStartup, engine::Component, "AppInitStartup")
KESTRUM_REGISTER(Client::PlayerModelConfig, engine::Component, "PlayerModelConfig")
