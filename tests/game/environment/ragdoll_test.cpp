/*
 * Knocks down the boss of real tracks and measures how long its fall takes and where it ends. A
 * case picks a level, a boss and a force; the fixture starts a small scene, adds the track to it
 * and returns the boss that appeared. The test then steps fixed frames until the shared data says
 * the level is finished, and checks the time and the reward. The settings, the shared link and the
 * scene's coin flight are put in place before the track is created.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/fx/fx_system.h"
#include "engine/physics/physics_world.h"
#include "engine/settings/settings_store.h"
#include "framework/links/scene_link_registrator.h"
#include "game/environment/boss.h"
#include "game/services/game_shared_data.h"
#include "game/ui/coin_particles.h"

namespace {

using Client::Environment::Boss;

struct FallCase {
    int level;
    int boss;  // the spawner's turn
    int32_t force;
};

// Also supplies the test's name, for example Level1_Boss0_Force10, so it may write nothing but
// letters, digits and underscores.
std::ostream& operator<<(std::ostream& o, const FallCase& c) {
    return o << "Level" << c.level << "_Boss" << c.boss << "_Force" << c.force;
}

// A level's track from the real content, its boss knocked down with a force and stepped until it rests.
class RagDoll : public ::testing::TestWithParam<FallCase> {
protected:
    static constexpr float kFrame = 1 / 60.f;
    static constexpr float kRestBound = 8;  // seconds from the hit

    RagDoll() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        store_ = &engine_.Add<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
        engine_.Add(std::make_unique<engine::PhysicsWorld>());
        engine_.Add(std::make_unique<engine::FxSystem>());  // the flying islands' chests have effects
        content_ = &engine::InstallContent(engine_, KESTRUM_SOURCE_DIR "/content");
        Kestrum::SceneLinkRegistrator::AddLink(engine_, &shared_);
    }
    // Taken out before shared_ is destroyed, since the registrator was given its address.
    ~RagDoll() override { Kestrum::SceneLinkRegistrator::DelLink(engine_, &shared_); }

    Boss& StartTrack(int level, int boss) {
        // Written before the track exists, because the spawner takes its turn from this setting.
        store_->SetInt("boss-spawner.index", boss);
        auto scene = std::make_unique<engine::Scene>("Level");
        // The coin flight that smashed targets pay into.
        auto& camera = scene->CreateObject("Camera").AddComponent<engine::Camera>();
        auto& coins = scene->CreateObject("Coins").AddComponent<Client::Ui::CoinPartilces>();
        coins._templates = {&content_->LoadTemplate("templates/Coin.template.json")};
        coins._targetPositions = {&scene->CreateObject("Counter")};
        coins._uiCamera = coins._mainCamera = &camera;
        scene->CreateObject("Links").AddComponent<Kestrum::SceneLinkRegistrator>()._typeLinks = {&coins};
        const auto& track =
            content_->LoadTemplate("templates/tracks/Track" + std::to_string(level) + ".template.json");
        // Started first, so that the coin flight and the links are already there when the track's
        // components are created.
        engine_.StartScene(std::move(scene));
        engine_.Instantiate(track.root());
        Boss* found = nullptr;
        for (const auto& root : engine_.activeScene()->roots())
            if (!found) found = root->GetComponentInChildren<Boss>();
        if (!found) throw std::runtime_error("the track made no boss");
        return *found;
    }

    engine::Engine engine_;
    engine::SettingsStore* store_ = nullptr;
    engine::ContentDatabase* content_ = nullptr;
    Client::GameSharedData shared_;
};

TEST_P(RagDoll, ComesToRestOnTheRangesWithinEightSecondsOfTheHit) {
    const FallCase& c = GetParam();
    Boss& boss = StartTrack(c.level, c.boss);
    for (int i = 0; i < 10; ++i) engine_.Step(kFrame);  // standing in its idle pose
    boss.BeginFall(c.force);
    int frames = 0;
    // The loop runs up to two seconds past the bound of 8, so a slow fall fails with its real
    // time, while one that does not end stops after about 10 seconds.
    while (!shared_.finished && frames * kFrame < kRestBound + 2) {
        engine_.Step(kFrame);
        ++frames;
    }
    ASSERT_TRUE(shared_.finished) << "still moving " << kRestBound + 2 << " s after the hit";
    EXPECT_LE(frames * kFrame, kRestBound);
    EXPECT_GE(shared_.reward, 100) << "it rests on the ranges";
    EXPECT_LE(shared_.reward, 800) << "and not past their end";
    // A problem logged along the way fails the case too, even if the boss came to rest in time.
    for (const auto& problem : engine::log::Problems()) ADD_FAILURE() << problem.message;
    std::cout << "[ rest     ] " << c << " after " << frames * kFrame << " s, reward " << shared_.reward
              << "\n";
}

std::vector<FallCase> Sweep() {
    // Ten levels, three bosses and seven forces give 210 cases.
    std::vector<FallCase> cases;
    // From the floor of 10 to the strongest hit: full strength times the best zone's multiplier.
    for (int level = 1; level <= 10; ++level)
        for (int boss = 0; boss < 3; ++boss)
            for (int32_t force : {10, 25, 40, 55, 70, 85, 100}) cases.push_back({level, boss, force});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sweep, RagDoll, ::testing::ValuesIn(Sweep()), [](const auto& info) {
    std::ostringstream name;
    name << info.param;
    return name.str();
});

}  // namespace
