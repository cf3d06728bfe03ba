/*
 * Starts scenes that carry an InitService and checks what it leaves behind: services reachable by
 * engine, links found through SceneLinkRegistrator, and keys in the settings store. StartUp
 * supplies the shared inputs, and AddServices puts them on the component before the scene starts.
 * Where stored values matter, a test seeds the store first, because they are read as the first
 * scene starts; it then starts the scene and drives time or focus. Losing focus triggers the save,
 * and the store's write log shows its order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/links/scene_link_registrator.h"
#include "framework/links/shared_object.h"
#include "game/services/init_service.h"
#include "game/services/player_skins_model.h"
#include "game/services/so_save.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::InitService;
using Kestrum::SceneLinkRegistrator;

// A self-storing asset that notes its loads and saves in the store's write log.
class SpySave final : public engine::DataAsset, public Client::ISoSave {
public:
    // The log is held by reference, so the spy's entries land among the store's own, such as "int
    // money" and "flush", and a single vector comparison can check the order between them. The
    // vector must outlive the spy.
    explicit SpySave(std::vector<std::string>& log) : log_(log) {}
    void Load() override { log_.push_back("load spy"); }
    void Save() override { log_.push_back("save spy"); }

private:
    std::vector<std::string>& log_;
};

// Services built for different scenes or engines are given the same template, skins asset and spy
// from here, so a test can tell whether a later scene loaded them again.
class StartUp : public test::GameFixture {
protected:
    StartUp() {
        // The asset file has to exist before the Load below reads it. Its slots unlock at levels 1
        // and 3, and starting up applies no level, which is why a first run saves isOpenArray as
        // [false,false].
        WriteContent(
            "assets/Skins.asset.json",
            R"({"$type": "PlayerSkinsModel", "_saveKey": "skins", "_slotModels": [{"unlockLevel": 1}, {"unlockLevel": 3}]})");
        // The position in this list is the level index, so a stored level of 1 leads to L2.
        loop_ = &LevelLoopTemplate({"L1", "L2", "L3"}, 1);
        skins_ = &content_->Load<Client::PlayerSkinsModel>("assets/Skins.asset.json");
        // The builders run when L1 or L2 is loaded, not here. Through them a later scene brings an
        // InitService of its own, which the test of scene changes depends on.
        scenes_->builders["L1"] = scenes_->builders["L2"] = [this](engine::Scene& s) { AddServices(s); };
    }

    // The fields are assigned after AddComponent has returned, so the component can use them no
    // earlier than the start of the scene. The returned reference is good only as long as the
    // scene's object lives.
    InitService& AddServices(engine::Scene& scene) {
        auto& services = scene.CreateObject("Services").AddComponent<InitService>();
        services._levelSystemTemplate = loop_;
        // Saving follows this order, skins before the spy; the null entry and the loop template
        // leave nothing in the write log.
        services._saveObjects = {skins_, nullptr, &spy_,
                                 loop_};  // an empty entry and one that stores nothing
        return services;
    }
    // The first scene: the services and the start-up on its own injector.
    InitService& StartFirstScene() {
        // The lambda runs before StartScene returns, so the pointer is set by the time it is
        // dereferenced. It refers to the first scene's component; after a scene change the new
        // InitService has to be looked up by object name.
        InitService* services = nullptr;
        StartScene("First", [&](engine::Scene& s) {
            services = &AddServices(s);
            engine::SceneObject& startup = s.CreateObject("Startup");
            startup.AddComponent<SharedObject>();
            startup.AddComponent<Client::AppInitStartup>();
        });
        return *services;
    }

    engine::Template* loop_ = nullptr;
    Client::PlayerSkinsModel* skins_ = nullptr;
    // Takes the log from the base fixture's store_, which is ready by now because base classes are
    // constructed before members.
    SpySave spy_{store_->writes};
};

// A second engine in the process finds nothing set up: its first InitService reads its own store.
TEST_F(StartUp, EachEngineSetsUpItsOwnServices) {
    StartFirstScene();
    // This 5 exists in memory and has not been saved, so the second engine's 70 below can come
    // only from its own store.
    InitService::money(engine_)->Add(5);

    engine::Engine other;
    auto store = std::make_unique<engine::MemorySettingsStore>();
    // Seeded before the store is handed over, since `store` is empty after the move.
    store->SetInt("money", 70);
    other.Add<engine::SettingsStore>(std::move(store));
    auto scene = std::make_unique<engine::Scene>("Other");
    // Both engines get the same template, so the differing levelSystem pointers below show that
    // each one has its own instance.
    scene->CreateObject("Services").AddComponent<InitService>()._levelSystemTemplate = loop_;
    other.StartScene(std::move(scene));

    ASSERT_NE(InitService::money(other), nullptr);
    EXPECT_EQ(InitService::money(other)->amount(), 70);
    EXPECT_EQ(InitService::money(engine_)->amount(), 5);
    EXPECT_NE(InitService::levelSystem(other), InitService::levelSystem(engine_));
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::Money>(other), InitService::money(other));
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::Money>(engine_), InitService::money(engine_));
}

// With no keys stored the services take their defaults, and the skins asset selects slot 0
// although that slot is still closed. Links are compared by address, so publishing a copy of a
// service would fail.
TEST_F(StartUp, FirstRunStartsFromNothing) {
    InitService& services = StartFirstScene();
    ASSERT_NE(InitService::money(engine_), nullptr);
    EXPECT_EQ(InitService::money(engine_)->amount(), 0);
    ASSERT_NE(InitService::levelSystem(engine_), nullptr);
    EXPECT_EQ(InitService::levelSystem(engine_)->currentIndex(), 0);
    EXPECT_EQ(InitService::playerModel(engine_)->skinName, "PlayerSkinA");
    EXPECT_EQ(skins_->selected(), &skins_->Get(0));
    EXPECT_TRUE(analytics_->initialized());
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::Money>(engine_), InitService::money(engine_));
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::IGameLevel>(engine_), InitService::levelSystem(engine_));
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::PlayerModel>(engine_), InitService::playerModel(engine_));
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::GameSharedData>(engine_), services.gameSharedData());

    engine_.DeliverFocus(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store_->GetInt("money", -1), 0);
    EXPECT_EQ(store_->GetString("pm"), R"({"skinName":"PlayerSkinA"})");
    EXPECT_EQ(store_->GetString("skins"),
              R"({"isOpenArray":[false,false],"watchRvCount":[0,0],"experience":0,"selectedId":0})");
    EXPECT_TRUE(Problems().empty());
}

// The two steps end at 0.45 and 0.55 seconds, on either side of the delay: an early load fails the
// first check and a late one the second.
TEST_F(StartUp, StartupLoadsTheStoredLevelHalfASecondLater) {
    store_->SetInt("level", 1);
    StartFirstScene();
    StepSeconds(0.45f);
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"First"}));
    StepSeconds(0.1f);
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"First", "L2"}));
}

// The store is changed while the services are running, so an InitService that read it again would
// show 500 and "Other". Reload at index 0 loads L1, whose builder adds that second InitService.
TEST_F(StartUp, LaterScenesKeepTheServicesAndPublishTheirOwnResult) {
    StartFirstScene();
    Client::Money* money = InitService::money(engine_);
    Client::Services::LevelLoopSystem* loop = InitService::levelSystem(engine_);
    store_->SetInt("money", 500);
    store_->SetString("pm", R"({"skinName":"Other"})");
    InitService::levelSystem(engine_)->Reload();
    Step();
    ASSERT_EQ(engine_.activeScene()->name(), "L1");
    EXPECT_EQ(InitService::money(engine_), money);
    EXPECT_EQ(money->amount(), 0);  // not read again
    EXPECT_EQ(InitService::playerModel(engine_)->skinName, "PlayerSkinA");
    EXPECT_EQ(InitService::levelSystem(engine_), loop);  // kept alive across the load
    // Unlike money and the level system, the shared data belongs to the InitService of the current
    // scene, so the component in L1 has to be fetched for the comparison.
    auto* levelServices = engine_.activeScene()->Find("Services")->GetComponent<InitService>();
    // The first scene's record was withdrawn before this one was published, so this one is found first.
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::GameSharedData>(engine_), levelServices->gameSharedData());
    EXPECT_EQ(std::count(store_->writes.begin(), store_->writes.end(), "load spy"), 1);
}

TEST_F(StartUp, FocusLossStoresInOrderAndFocusGainDoesNothing) {
    StartFirstScene();
    InitService::money(engine_)->Add(25);
    // Starting up has already logged "load spy", so the log is emptied to leave just what the
    // focus changes cause.
    store_->writes.clear();
    engine_.DeliverFocus(true);
    EXPECT_TRUE(store_->writes.empty());
    engine_.DeliverFocus(false);
    // Money and the player record come before the save objects, and the flush comes last so that
    // it covers the writes before it. The "level" key is not among them: the level loop stores it
    // when a level is loaded.
    EXPECT_EQ(store_->writes,
              (std::vector<std::string>{"int money", "text pm", "text skins", "save spy", "flush"}));
    EXPECT_EQ(store_->GetInt("money"), 25);
    store_->writes.clear();
    engine_.DeliverFocus(false);  // saves even when nothing changed
    EXPECT_EQ(store_->writes.size(), 5u);
}

// A number where skinName needs text makes the whole record unreadable, but the damage must stay
// within this key: money, save objects, analytics and links are still set up. The later save
// replaces "pm" and leaves the copy in "pm.unreadable" alone.
TEST_F(StartUp, UnreadablePlayerRecordFallsBackAndTheRestStillRuns) {
    store_->SetString("pm", R"({"skinName": 7})");
    store_->SetInt("money", -40);  // accepted unchanged
    InitService& services = StartFirstScene();
    EXPECT_EQ(InitService::playerModel(engine_)->skinName, "PlayerSkinA");
    EXPECT_EQ(store_->GetString("pm.unreadable"), R"({"skinName": 7})");
    ASSERT_EQ(Problems().size(), 1u);
    // The quotes are part of the search, so a message that mentions just "pm.unreadable" would not
    // match.
    EXPECT_NE(Problems()[0].find("\"pm\""), std::string::npos) << Problems()[0];
    EXPECT_EQ(InitService::money(engine_)->amount(), -40);
    EXPECT_EQ(std::count(store_->writes.begin(), store_->writes.end(), "load spy"), 1);
    EXPECT_TRUE(analytics_->initialized());
    EXPECT_EQ(SceneLinkRegistrator::GetLink<Client::GameSharedData>(engine_), services.gameSharedData());
    engine_.DeliverFocus(false);
    EXPECT_EQ(store_->GetString("pm"), R"({"skinName":"PlayerSkinA"})");
    EXPECT_EQ(store_->GetString("pm.unreadable"), R"({"skinName": 7})");
}

// PlayerSkinC differs from the default PlayerSkinA, so finding it shows that the stored record was
// used.
TEST_F(StartUp, StoredPlayerRecordIsRestored) {
    store_->SetString("pm", R"({"skinName":"PlayerSkinC"})");
    StartFirstScene();
    EXPECT_EQ(InitService::playerModel(engine_)->skinName, "PlayerSkinC");
    EXPECT_TRUE(Problems().empty());
}

}  // namespace

namespace {

// The scene names the same skins path that the fixture has loaded, and the selection is checked on
// the fixture's instance, so the path in the scene has to lead to that same object.
TEST_F(StartUp, FirstSceneCanBeAuthoredAsContent) {
    WriteContent("scenes/Boot.scene.json", R"({"objects": [
        {"name": "Services", "components": [{"$type": "InitService",
            "_levelSystemTemplate": "templates/LevelLoop.template.json", "_saveObjects": ["assets/Skins.asset.json"]}]},
        {"name": "Startup", "components": [{"$type": "SharedObject"}, {"$type": "AppInitStartup"}, {"$type": "PlayerModelConfig"}]}
    ]})");
    engine_.StartScene(content_->BuildScene("Boot"));
    ASSERT_NE(Client::InitService::levelSystem(engine_), nullptr);
    EXPECT_EQ(skins_->selected(), &skins_->Get(0));
    // Waiting relative to kDelay keeps the check just past the load even if the delay is changed.
    StepSeconds(Client::AppInitStartup::kDelay + 0.05f);
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"Boot", "L1"}));
    EXPECT_TRUE(Problems().empty());
}

}  // namespace

namespace {

// AddServices is bypassed, so the template and the save list are both unset. Money still exists
// and is written, but there is no "text pm", and the fixture's skins and spy stay out of the log
// because this component does not list them.
TEST_F(StartUp, MissingLevelLoopTemplateIsReportedAndFocusLossSavesWhatExists) {
    StartScene("First", [](engine::Scene& s) { s.CreateObject("Services").AddComponent<InitService>(); });
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("Template"), std::string::npos) << Problems()[0];
    store_->writes.clear();
    engine_.DeliverFocus(false);
    EXPECT_EQ(store_->writes, (std::vector<std::string>{"int money", "flush"}));
}

}  // namespace

namespace {

// Here the key has the wrong type rather than bad text. The int 0 is set aside as the string "0",
// and the player model takes its default.
TEST_F(StartUp, PlayerRecordStoredAsANumberIsKeptAsText) {
    store_->SetInt("pm", 0);
    StartFirstScene();
    EXPECT_EQ(InitService::playerModel(engine_)->skinName, "PlayerSkinA");
    EXPECT_EQ(store_->GetString("pm.unreadable"), "0");
    EXPECT_EQ(Problems().size(), 1u);
}

}  // namespace
