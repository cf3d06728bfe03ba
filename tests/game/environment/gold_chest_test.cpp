// Gold chests and the island's opener and loot box, built in code.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/math.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/particle_effect.h"
#include "framework/motion/rotate_animation.h"
#include "game/environment/flying_island.h"
#include "game/environment/flying_island_chest_opener.h"
#include "game/environment/gold_chest.h"
#include "game/services/game_shared_data.h"
#include "game/services/player_model.h"
#include "game/ui/coin_particles.h"
#include "tests/game/environment/environment_fixture.h"

namespace {

using Client::Environment::FlyingIsland;
using Client::Environment::FlyingIslandChestOpener;
using Client::Environment::GoldChest;

// Gives a test one island with chests, a landing ground and a loot box, plus the shared objects
// they report to. A test calls Build first, triggers an action through Open or Land, steps the
// game clock and then reads the timeline, the coins in flight and the linked models.
class IslandParts : public test::EnvironmentFixture {
protected:
    // Templates are written here, before Build loads them. Slot 0 is already open and has no skin,
    // while slot 1 carries skin_ and is the one the loot box is expected to unlock, so the tests
    // that use index 1 depend on this order.
    IslandParts() {
        engine_.Add(std::make_unique<engine::FxSystem>());
        WriteContent("templates/Coin.template.json", R"({"name": "CoinIcon"})");
        WriteContent("templates/Pieces.template.json",
                     R"({"name": "Pieces", "children": [{"name": "A", "position": [1, 0, 0]},
                                                        {"name": "B", "position": [0, 0, -2]},
                                                        {"name": "Centre"}]})");
        WriteContent("templates/NoPieces.template.json", R"({"name": "Pieces"})");
        WriteContent("templates/Skin.template.json", R"({"name": "Shown"})");
        skin_._viewName = "Gold";
        skins_._slotModels.emplace_back().isOpen = true;
        skins_._slotModels.emplace_back()._playerSkin = &skin_;
        for (engine::Polymorphic* link : std::initializer_list<engine::Polymorphic*>{&shared_, &player_, &skins_})
            Kestrum::SceneLinkRegistrator::AddLink(engine_, link);
    }
    // A destructor's body runs before the members and the base's engine go away, so the links are
    // taken out while both ends still exist.
    ~IslandParts() override {
        for (engine::Polymorphic* link : std::initializer_list<engine::Polymorphic*>{&shared_, &player_, &skins_})
            Kestrum::SceneLinkRegistrator::DelLink(engine_, link);
    }

    // An island with `chests` direct children chests (reward 100) and one chest below a child.
    void Build(int chests, const std::string& pieces = "templates/Pieces.template.json") {
        // References and settings are filled in before the scene is handed on to be started. One
        // camera serves as both main and UI camera and is also the coins' target.
        StartScene("Level", [&](engine::Scene& s) {
            engine::SceneObject& camera = s.CreateObject("Main Camera");
            camera.SetTag("MainCamera");
            coins_ = &s.CreateObject("Coins").AddComponent<Client::Ui::CoinPartilces>();
            auto& lens = camera.AddComponent<engine::Camera>();
            coins_->_mainCamera = &lens;
            coins_->_uiCamera = &lens;
            coins_->_targetPositions = {&camera};
            coins_->_templates = {&content_->LoadTemplate("templates/Coin.template.json")};
            vcam_ = &s.CreateObject("IslandCam").AddComponent<engine::VirtualCamera>();
            auto& links = s.CreateObject("Links").AddComponent<Kestrum::SceneLinkRegistrator>();
            links._typeLinks = {coins_};
            links._namedLinks = {{"flying-island-vcam", vcam_}};

            engine::SceneObject& root = s.CreateObject("Island");
            root.AddComponent<SharedObject>();
            for (int i = 0; i < chests; ++i) AddChest(root, "Chest" + std::to_string(i));
            nested_ = &AddChest(root.AddChild("Group"), "Nested");
            ground_ = &root.AddChild("Ground").AddComponent<FlyingIslandChestOpener>();
            engine::SceneObject& box = root.AddChild("LootBox");
            box.transform().SetPosition({0, 2, 0});
            spin_ = &box.AddComponent<Client::Animations::RotateAnimation>();
            // A local height of -1 under a box at height 2 puts this point at world height 1,
            // where the broken pieces are expected. It has to stay the box's first child.
            box.AddChild("PiecesPoint").transform().SetLocalPosition({0, -1, 0});
            engine::SceneObject& point = root.AddChild("SkinPoint");
            point.transform().SetPosition({0, 1, 3});
            island_ = &root.AddComponent<FlyingIsland>();
            island_->_lootBox = &box;
            island_->_lootBoxPartsTemplate = &content_->LoadTemplate(pieces);
            island_->_playerSkinPoint = &point;
            island_->_playerSkinTemplate = &content_->LoadTemplate("templates/Skin.template.json");
            island_->_lootBoxOnLanding = true;
            lander_ = &s.CreateObject("Lander");
        });
    }
    GoldChest& AddChest(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& o = parent.AddChild(name);
        auto& chest = o.AddComponent<GoldChest>();
        chest._lid = &o.AddChild("Lid");
        chest._openFx = &o.AddChild("Fx").AddComponent<engine::ParticleEffect>();
        // Kept from starting by itself, so a playing effect proves that Open started it.
        chest._openFx->playOnAwake = false;
        return chest;
    }
    // Calls the collision handler directly instead of waiting for physics, so a landing's effect
    // can be checked before a frame is stepped. A further call adds another collider to the same
    // lander and counts as another contact.
    void Land() {
        engine::Collision hit;
        hit.collider = &lander_->AddComponent<engine::BoxCollider>();
        ground_->OnCollisionEnter(hit);
    }
    std::vector<int32_t> Amounts() const {
        std::vector<int32_t> out;
        for (const auto& coin : coins_->coinsInFlight()) out.push_back(coin.amount);
        return out;
    }
    // Looks at the scene's top level only and gives null when nothing matches. The pieces and the
    // skin are found here because they appear as new roots, not as children of the island.
    engine::SceneObject* Root(const std::string& name) const {
        for (const auto& root : engine_.activeScene()->roots())
            if (root->name() == name) return root.get();
        return nullptr;
    }

    Client::GameSharedData shared_;
    Client::PlayerModel player_;
    Client::PlayerSkin skin_;
    Client::PlayerSkinsModel skins_;
    Client::Ui::CoinPartilces* coins_ = nullptr;
    engine::VirtualCamera* vcam_ = nullptr;
    FlyingIslandChestOpener* ground_ = nullptr;
    Client::Animations::RotateAnimation* spin_ = nullptr;
    FlyingIsland* island_ = nullptr;
    GoldChest* nested_ = nullptr;
    engine::SceneObject* lander_ = nullptr;
};

TEST_F(IslandParts, AChestSwingsItsLidPlaysItsEffectAndFliesEightCoinsOnceOnly) {
    Build(1);
    GoldChest& chest = *island_->sceneObject().Find("Chest0")->GetComponent<GoldChest>();
    chest.Open();
    EXPECT_TRUE(chest._openFx->isPlaying());
    // A reward of 100 over eight coins is 12 each with 4 left over, and the first coin takes the
    // rest: 16 + 7 * 12 = 100.
    EXPECT_EQ(Amounts(), (std::vector<int32_t>{16, 12, 12, 12, 12, 12, 12, 12}));
    StepSeconds(0.5f);
    const glm::quat open = engine::EulerDegrees({-131, 0, 0});
    // A quaternion and its negative describe the same turn, so the absolute dot product is
    // compared: it reaches 1 for equal rotations whatever the sign.
    EXPECT_NEAR(std::abs(glm::dot(chest._lid->transform().localRotation(), open)), 1, 1e-4f);
    chest.Open();
    EXPECT_EQ(Timeline("chest-open").size(), 1u) << "a second call is ignored";
}

TEST_F(IslandParts, AChestWithRewardZeroStillOpensAndFliesCoinsThatCreditNothing) {
    Build(1);
    GoldChest& chest = *island_->sceneObject().Find("Chest0")->GetComponent<GoldChest>();
    chest._reward = 0;
    chest.Open();
    EXPECT_TRUE(chest._openFx->isPlaying());
    EXPECT_EQ(Amounts(), std::vector<int32_t>(8, 0));
}

TEST_F(IslandParts, TheOpenerFiresOnceAndOpensOnlyTheDirectChildChests) {
    Build(2);
    island_->_lootBoxOnLanding = false;
    Land();
    Land();
    EXPECT_EQ(Timeline("island-land").size(), 1u);
    EXPECT_EQ(Timeline("chest-open").size(), 2u);
    EXPECT_FALSE(nested_->isOpen()) << "a grandchild chest is not the island's";
    EXPECT_EQ(Amounts().size(), 16u);
    // Longer than the four seconds a loot box needs to end the level, so the checks below would
    // catch one that had started.
    StepSeconds(5);
    EXPECT_TRUE(Timeline("lootbox-open").empty());
    EXPECT_FALSE(shared_.finished);
}

TEST_F(IslandParts, TheLootBoxSpinsBreaksOutwardsRevealsTheSkinAndEndsTheLevelAfterFourSeconds) {
    Build(0);
    Land();
    EXPECT_EQ(vcam_->priority, 13);
    StepSeconds(2.9f);
    EXPECT_GT(spin_->_speed.y, 450);
    EXPECT_TRUE(spin_->sceneObject().activeSelf());
    // Once the box is hidden the loop's first condition fails and the counter is left alone, so
    // frames equals the steps taken. A box that stays whole ends with 21 and fails the check.
    // Leaving on that very frame also means the pieces are examined before another step moves
    // them.
    int frames = 0;
    while (spin_->sceneObject().activeSelf() && frames++ < 20) Step();
    EXPECT_LE(frames, 8) << "the box breaks three seconds after the landing";
    engine::SceneObject* pieces = Root("Pieces");
    ASSERT_TRUE(pieces);
    EXPECT_NEAR(pieces->transform().position().y, 1, 1e-4f) << "at the loot box's first child";
    // The copy takes the spun box's turn, so "outwards" is measured in the world.
    for (const char* name : {"A", "B"}) {
        const engine::SceneObject& piece = *pieces->Find(name);
        // A lies 1 from the middle and B lies 2, yet both must fly at speed 5: the direction is
        // normalised, so distance has no influence.
        const glm::vec3 outwards = glm::normalize(piece.transform().position() - pieces->transform().position());
        ASSERT_TRUE(piece.GetComponent<engine::MeshCollider>());
        const glm::vec3 velocity = piece.GetComponent<engine::PhysicsBody>()->velocity();
        EXPECT_NEAR(glm::distance(velocity, outwards * 5.f), 0, 1e-3f) << name;
    }
    // With no offset from the middle there is no direction, and normalising a zero vector would
    // give NaN instead of the exact zero compared here.
    EXPECT_EQ(pieces->Find("Centre")->GetComponent<engine::PhysicsBody>()->velocity(), glm::vec3(0))
        << "a piece at the centre is not thrown";
    ASSERT_TRUE(Root("Gold")) << "the shown skin is named after the skin";
    ASSERT_EQ(Timeline("lootbox-open").size(), 1u);
    EXPECT_EQ(Timeline("lootbox-open")[0]["skin"], "Gold");
    EXPECT_TRUE(skins_.Get(1).isOpen);
    EXPECT_EQ(player_.skinName, "Gold");
    EXPECT_FALSE(shared_.finished);
    StepSeconds(1);
    EXPECT_TRUE(shared_.finished);
}

TEST_F(IslandParts, ALootBoxWithoutPiecesStillShowsAndRecordsTheSkin) {
    Build(0, "templates/NoPieces.template.json");
    Land();
    StepSeconds(4.1f);
    ASSERT_TRUE(Root("Pieces"));
    EXPECT_TRUE(Root("Pieces")->children().empty());
    EXPECT_TRUE(Root("Gold"));
    EXPECT_EQ(player_.skinName, "Gold");
    EXPECT_TRUE(shared_.finished);
}

TEST_F(IslandParts, WithEverySkinOpenTheLootBoxStaysShut) {
    // Opens the last locked slot before the island exists, leaving no skin to award.
    skins_.Get(1).isOpen = true;
    Build(1);
    Land();
    StepSeconds(5);
    EXPECT_EQ(Timeline("chest-open").size(), 1u);
    EXPECT_TRUE(Timeline("lootbox-open").empty());
    // Build sets no priority, so 10 is the value the camera starts with, and the 13 seen after a
    // landing is a raise.
    EXPECT_EQ(vcam_->priority, 10);
    EXPECT_FALSE(shared_.finished);
}

}  // namespace
