// The real flying island of a level's track: a boss knocked far enough lands on it, its chests pay out and,
// on a loot-box island, the loot box reveals and opens the next closed skin and ends the level.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/fx/fx_system.h"
#include "engine/physics/physics_world.h"
#include "engine/report/timeline.h"
#include "engine/settings/settings_store.h"
#include "framework/links/scene_link_registrator.h"
#include "game/environment/boss.h"
#include "game/environment/finish_ranges.h"
#include "game/environment/flying_island.h"
#include "game/environment/flying_island_chest_opener.h"
#include "game/environment/gold_chest.h"
#include "game/services/game_shared_data.h"
#include "game/services/player_model.h"
#include "game/services/player_skins_model.h"
#include "game/ui/coin_particles.h"

namespace {

using Client::Environment::Boss;
using Client::Environment::FlyingIsland;
using Client::Environment::FlyingIslandChestOpener;
using Client::Environment::GoldChest;

// Runs the boss, the island and the chests from the project's own content instead of hand-built
// objects. A test calls StartTrack, KnockOntoIsland and WaitForLanding in that order, since each
// relies on pointers or motion set up by the one before, and then steps on and reads the timeline,
// the shared data and the skins.
class IslandLanding : public ::testing::Test {
protected:
    static constexpr float kFrame = 1 / 60.f;

    IslandLanding() {
        engine::log::SetQuiet(true);
        // The log's problems are global and may hold entries from earlier tests, while the tests
        // here end by asking for none.
        engine::log::ClearProblems();
        // The settings are kept in memory, so a run neither reads nor changes a player's stored
        // ones.
        engine_.Add<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
        engine_.Add(std::make_unique<engine::PhysicsWorld>());
        engine_.Add(std::make_unique<engine::FxSystem>());
        timeline_ = &engine_.Add(std::make_unique<engine::Timeline>(engine_.time()));
        content_ = &engine::InstallContent(engine_, KESTRUM_SOURCE_DIR "/content");
        skins_ = &content_->Load<Client::PlayerSkinsModel>("skins/PlayerSkins.asset.json");
        // Opens the first two skins and closes the rest, so the next closed one is at index 2
        // whatever the content file says.
        for (int i = 0; i < skins_->GetCount(); ++i) skins_->Get(i).isOpen = i < 2;
        for (Client::PlayerSkinsModel::Slot& slot : skins_->_slotModels) openBefore_.push_back(slot.isOpen);
        for (engine::Polymorphic* link : std::initializer_list<engine::Polymorphic*>{&shared_, &player_, skins_})
            Kestrum::SceneLinkRegistrator::AddLink(engine_, link);
    }
    // The shared data and the player model are members declared after the engine, so they are
    // destroyed before it. Their links are taken out here, while both they and the engine are
    // alive.
    ~IslandLanding() override {
        for (engine::Polymorphic* link : std::initializer_list<engine::Polymorphic*>{&shared_, &player_, skins_})
            Kestrum::SceneLinkRegistrator::DelLink(engine_, link);
        for (size_t i = 0; i < openBefore_.size(); ++i) skins_->_slotModels[i].isOpen = openBefore_[i];
    }

    // The level's track with a coin flight published beside it.
    void StartTrack(int level) {
        engine_.StartScene(std::make_unique<engine::Scene>("Level"));
        engine::SceneObject& camera = engine_.activeScene()->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        engine::SceneObject& coins = engine_.activeScene()->CreateObject("Coins");
        coins_ = &coins.AddComponent<Client::Ui::CoinPartilces>();
        coins_->_mainCamera = &camera.AddComponent<engine::Camera>();
        coins_->_uiCamera = coins_->_mainCamera;
        coins_->_targetPositions = {&camera};
        coins_->_templates = {&content_->LoadTemplate("templates/Coin.template.json")};
        // Linked before the track is instantiated, so the coin flight is already published when
        // the track's objects are created.
        Kestrum::SceneLinkRegistrator::AddLink(engine_, coins_);
        engine_.Instantiate(
            content_->LoadTemplate("templates/tracks/Track" + std::to_string(level) + ".template.json").root());
        for (const auto& root : engine_.activeScene()->roots()) {
            // Only the first match is kept, and a track without a boss or an island fails the
            // assertion below.
            if (!boss_) boss_ = root->GetComponentInChildren<Boss>();
            if (!island_) island_ = root->GetComponentInChildren<FlyingIsland>();
        }
        ASSERT_TRUE(boss_ && island_);
        for (int i = 0; i < 10; ++i) engine_.Step(kFrame);
    }
    // Runs before the destructor, while the scene that owns the coin flight is still there. The
    // pointer is null if no track was started.
    void TearDown() override {
        if (coins_) Kestrum::SceneLinkRegistrator::DelLink(engine_, coins_);
    }

    // A forced landing: a throw from the rack falls short of the island's distance along the ranges (the rag
    // doll loses speed on the way), so the boss is first stood a few units before the island, then knocked
    // with the island's distance as the force, which aims it at the island.
    void KnockOntoIsland() {
        boss_->transform().SetPosition(island_->transform().position() + glm::vec3(0, 2, -8));
        engine_.Step(kFrame);
        for (const auto& root : engine_.activeScene()->roots())
            if (!finish_) finish_ = root->GetComponentInChildren<Client::Environment::FinishRanges>();
        ASSERT_TRUE(finish_);
        // BeginFall takes a distance along the ranges, so the island's position is turned into
        // their local space and its z is used. The cast drops the fraction, which aims less than
        // one unit short: 87.6 would become 87.
        const float along = finish_->transform().InverseTransformPoint(island_->transform().position()).z;
        boss_->BeginFall(static_cast<int32_t>(along));
    }

    // The boss's flight takes its jump duration; a few seconds more bound the wait.
    void WaitForLanding() {
        // Stops on the frame that records the landing, so a test can look at the coins before they
        // arrive. If the boss never lands, the time limit ends the loop and the caller's check on
        // the event fails.
        for (int frame = 0; Events("island-land").empty() && frame * kFrame < boss_->_jumpDuration + 3; ++frame)
            engine_.Step(kFrame);
    }
    std::vector<engine::Json> Events(const std::string& name) const {
        std::vector<engine::Json> out;
        for (const auto& e : timeline_->events())
            if (e.event == name) out.push_back(e.fields);
        return out;
    }
    // Adds up the amounts the coins carry, not the number of coins.
    int FlyingCoins() const {
        int sum = 0;
        for (const auto& coin : coins_->coinsInFlight()) sum += coin.amount;
        return sum;
    }
    std::vector<GoldChest*> Chests() const {
        return island_->sceneObject().GetComponentsInChildren<GoldChest>(true);
    }
    void StepSeconds(float seconds) {
        // The cast drops any part of a frame, so the time stepped may be a little shorter than
        // asked. Checks close to a time limit need some room for that.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) engine_.Step(kFrame);
    }

    engine::Engine engine_;
    engine::Timeline* timeline_ = nullptr;
    engine::ContentDatabase* content_ = nullptr;
    Client::PlayerSkinsModel* skins_ = nullptr;
    std::vector<bool> openBefore_;
    Client::GameSharedData shared_;
    Client::PlayerModel player_;
    Client::Ui::CoinPartilces* coins_ = nullptr;
    Boss* boss_ = nullptr;
    FlyingIsland* island_ = nullptr;
    Client::Environment::FinishRanges* finish_ = nullptr;
};

TEST_F(IslandLanding, APlainIslandOpensItsChestsOnceAndTheBossRestEndsTheLevel) {
    StartTrack(3);
    ASSERT_EQ(Chests().size(), 4u);
    KnockOntoIsland();
    WaitForLanding();
    // A further second on the island gives the landing and the chests a chance to fire again. The
    // counts must still be one and four.
    StepSeconds(1);
    ASSERT_EQ(Events("island-land").size(), 1u) << "the boss reached the island";
    const auto opened = Events("chest-open");
    ASSERT_EQ(opened.size(), 4u);
    for (const auto& e : opened) EXPECT_EQ(e["reward"], 100);
    for (GoldChest* chest : Chests()) EXPECT_TRUE(chest->isOpen());
    // There is no loot box on this track, so the boss coming to rest is enough to finish the
    // level.
    StepSeconds(6);
    EXPECT_TRUE(shared_.finished);
    EXPECT_TRUE(Events("lootbox-open").empty());
    EXPECT_TRUE(engine::log::Problems().empty());
}

TEST_F(IslandLanding, ALootBoxIslandRevealsOpensAndRecordsTheFirstClosedSkinThenEndsTheLevel) {
    StartTrack(6);
    KnockOntoIsland();
    WaitForLanding();
    ASSERT_EQ(Events("island-land").size(), 1u);
    // Each 100 is shared among eight coins: 100 / 8 is 12 with 4 left over, and the first coin
    // takes the rest, making 16. Four chests give 400, counted while the coins are still in the
    // air.
    EXPECT_EQ(FlyingCoins(), 400) << "four chests of 100, each split 16 + 7 x 12";
    EXPECT_EQ(coins_->coinsInFlight().front().amount, 16);
    EXPECT_EQ(coins_->coinsInFlight().back().amount, 12);
    // The checks close in on the end of the level: it is still open about 3.9 seconds after the
    // landing and finished about 0.3 later.
    StepSeconds(3.9f);
    EXPECT_FALSE(shared_.finished) << "the boss's rest does not end the level before the reveal";
    const auto reveals = Events("lootbox-open");
    ASSERT_EQ(reveals.size(), 1u);
    EXPECT_EQ(reveals[0]["skin"], "PlayerSkinC");
    // Index 2 was the first closed skin. Index 3 staying closed shows that one loot box opens one
    // skin.
    EXPECT_TRUE(skins_->Get(2).isOpen);
    EXPECT_FALSE(skins_->Get(3).isOpen);
    EXPECT_EQ(player_.skinName, "PlayerSkinC");
    StepSeconds(0.3f);
    EXPECT_TRUE(shared_.finished);
    // The reward comes from the stripe under the island alone; the coins from the chests are not
    // part of it.
    EXPECT_EQ(shared_.reward, finish_->GetRangeId(island_->transform().position()) * Boss::kRewardPerRange)
        << "the range under the island pays as well as the chests";
    EXPECT_GT(shared_.reward, 0);
    // The boss did come to rest, and just once, although that did not finish the level here.
    EXPECT_EQ(Events("boss-rest").size(), 1u);
    EXPECT_TRUE(engine::log::Problems().empty());
}

}  // namespace
