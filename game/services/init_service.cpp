/*
 * Builds the services that outlive a scene when the first InitService of an engine is enabled, and
 * starts the stored level. OnEnable creates and links them through SetUpPersistent, and
 * OnApplicationFocus writes their state back. AppInitStartup takes the level loader link in Awake,
 * preloads content in Start, and lets a routine ask the loader for the scene.
 */
#include "game/services/init_service.h"

#include "engine/analytics/analytics.h"
#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_system.h"
#include "engine/settings/settings_store.h"
#include "framework/links/injector.h"
#include "framework/links/scene_link_registrator.h"
#include "game/services/so_save.h"
#include "game/services/stored_record.h"

namespace Client {

using Kestrum::SceneLinkRegistrator;

void InitService::OnEnable() {
    PersistentServices& services = Persistent(engine());
    // The persistent services belong to the engine, so the InitService of a later scene finds the
    // flag set and only makes its own GameSharedData.
    if (!services._isInit) SetUpPersistent(services);
    _gameSharedData = std::make_unique<GameSharedData>();
    SceneLinkRegistrator::AddLink(engine(), _gameSharedData.get());
}

// The registrator was given a bare pointer, so the link is withdrawn while the object still
// exists; the next OnEnable replaces the object.
void InitService::OnDisable() {
    if (_gameSharedData) SceneLinkRegistrator::DelLink(engine(), _gameSharedData.get());
}

void InitService::SetUpPersistent(PersistentServices& services) {
    // Set before the work, so a set-up that fails part way is not run again by the next scene,
    // which would create and link the first services twice.
    services._isInit = true;
    engine::SettingsStore& store = engine().Get<engine::SettingsStore>();

    services._money = std::make_unique<Money>(0);
    // The stored amount is filled in before the link is added, so whoever follows the link does
    // not meet the initial 0.
    services._money->SetAmount(engine::ReadStoredInt(store, kMoneyKey, 0));
    SceneLinkRegistrator::AddLink(engine(), services._money.get());

    engine::SceneObject& loop = engine().Instantiate(_levelSystemTemplate->root());
    // The loop must outlast the scene that created it, because it is the object that loads the
    // following scenes.
    engine().KeepAlive(loop);
    services._levelSystem = loop.GetComponent<Services::LevelLoopSystem>();
    if (services._levelSystem)
        SceneLinkRegistrator::AddLink(engine(), services._levelSystem.get());
    else
        engine::log::Error("the level loop template '{}' has no LevelLoopSystem",
                           _levelSystemTemplate->contentPath());

    services._playerModel = std::make_unique<PlayerModel>();
    // The result is not tested: a new PlayerModel already carries its defaults, such as the skin
    // name "PlayerSkinA".
    ReadStoredRecord(store, kPlayerModelKey, *services._playerModel);
    SceneLinkRegistrator::AddLink(engine(), services._playerModel.get());

    // Entries that are null or do not implement ISoSave give a null cast and are passed over, here
    // and when saving.
    for (const auto& object : _saveObjects)
        if (auto* saving = dynamic_cast<ISoSave*>(object.get())) saving->Load();

    StartAnalytics();
}

void InitService::StartAnalytics() {
    // Instantiated before the Find below, so that a client the template may bring can be found.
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
    const PersistentServices& services = Persistent(engine());
    // A set-up that failed part way (say, a missing template) leaves later services unmade: save what exists.
    if (services._money) store.SetInt(kMoneyKey, services._money->amount());
    if (services._playerModel) store.SetString(kPlayerModelKey, engine::RecordToJson(*services._playerModel));
    for (const auto& object : _saveObjects)
        if (auto* saving = dynamic_cast<ISoSave*>(object.get())) saving->Save();
    // Flushed last, so that it covers the money, the player record and what the Save calls put
    // into the store.
    store.Flush();
}

void AppInitStartup::Awake() {
    _levelLoader = Kestrum::InjectorOf(sceneObject()).GetExternalLink<ILevelLoader>();
}

void AppInitStartup::Start() {
    // Behind the start-up screen, so that no level's first load waits for the disk, the parser or Recast.
    if (auto* content = engine().Find<engine::ContentDatabase>()) {
        auto* nav = engine().Find<engine::NavSystem>();
        content->LoadAll([](const std::string& message) { engine::log::Error("content: {}", message); },
                         [nav](const engine::Scene& scene) {
                             // Without a nav system the scenes are still loaded, just not prepared
                             // for navigation.
                             if (nav) nav->Prepare(scene);
                         });
    }
    StartRoutine(LoadStoredLevel());
}

// Runs as a routine, so Start returns at once and the load follows kDelay seconds later. Reload
// keeps the index that the level loop read from the store, where LoadNext would skip a level.
engine::Routine AppInitStartup::LoadStoredLevel() {
    co_await engine::WaitSeconds{kDelay};
    _levelLoader->Reload();
}

}  // namespace Client

KESTRUM_REGISTER(Client::InitService, engine::Component, "InitService")
KESTRUM_REGISTER(Client::AppInitStartup, engine::Component, "AppInitStartup")
KESTRUM_REGISTER(Client::PlayerModelConfig, engine::Component, "PlayerModelConfig")
