/*
 * Checks that a spawner makes one boss per level start, taking the templates in turn. The turn
 * lives in the settings store, so it outlasts the scene, and each test starts one or more levels
 * and compares the bosses made with the stored number. Damaged numbers and an empty template list
 * are covered too.
 */
#include <gtest/gtest.h>

#include "game/environment/boss_spawner.h"
#include "tests/game/environment/environment_fixture.h"

namespace {

using Client::Environment::BossSpawner;

class BossRotation : public test::EnvironmentFixture {
protected:
    BossRotation() {
        for (const char* name : {"BossA", "BossB", "BossC"})
            WriteContent(std::string("bosses/") + name + ".template.json",
                         std::string(R"({"name": ")") + name + R"("})");
    }
    // Starts a level whose spawner stands at (1, 0, 50), turned about y, below a "Finish" object; returns the
    // names of the bosses it made.
    std::vector<std::string> StartLevel(std::vector<std::string> templates = {"BossA", "BossB", "BossC"}) {
        std::vector<std::string> made;
        StartScene("Level", [&](engine::Scene& s) {
            finish_ = &s.CreateObject("Finish");
            engine::SceneObject& spawnerObject = finish_->AddChild("Spawner");
            spawnerObject.transform().SetPosition({1, 0, 50});
            spawnerObject.transform().SetEulerAngles({0, 180, 0});
            auto& spawner = spawnerObject.AddComponent<BossSpawner>();
            for (const auto& t : templates)
                spawner._bossTemplate.push_back(&content_->LoadTemplate("bosses/" + t + ".template.json"));
        });
        // The boss is placed beside the spawner under the same parent, so every child but the
        // spawner is one.
        for (const auto& child : finish_->children())
            if (child->name() != "Spawner") made.push_back(child->name());
        return made;
    }

    engine::SceneObject* finish_ = nullptr;
};

TEST_F(BossRotation, EachLevelStartTakesTheNextBossAndStoresTheTurn) {
    EXPECT_EQ(StartLevel(), std::vector<std::string>{"BossA"});
    EXPECT_EQ(store_->GetInt("boss-spawner.index"), 1);
    EXPECT_EQ(StartLevel(), std::vector<std::string>{"BossB"});
    EXPECT_EQ(StartLevel(), std::vector<std::string>{"BossC"});
    // The stored turn is now 3, and 3 modulo three templates is 0, the first boss again. The
    // number itself keeps growing, to 4 after this start.
    EXPECT_EQ(StartLevel(), std::vector<std::string>{"BossA"});
    EXPECT_EQ(store_->GetInt("boss-spawner.index"), 4);
    const auto spawns = Timeline("boss-spawn");
    ASSERT_EQ(spawns.size(), 4u);
    // The event holds the turn before it was advanced, so the second start records 1.
    EXPECT_EQ(spawns[1], (engine::Json{{"index", 1}, {"template", "bosses/BossB.template.json"}}));
}

TEST_F(BossRotation, TheBossStandsWhereTheSpawnerStandsBesideIt) {
    StartLevel();
    const engine::SceneObject* boss = finish_->Find("BossA");
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(glm::distance(boss->transform().position(), glm::vec3(1, 0, 50)), 0, 1e-4f);
    // The spawner is turned half round about y, so a boss that takes its rotation faces along -z.
    EXPECT_NEAR(boss->transform().TransformDirection({0, 0, 1}).z, -1, 1e-4f);
}

TEST_F(BossRotation, ADamagedStoredTurnStillPicksABoss) {
    // In C++ -2 % 3 is -2, which is no index; brought into range by adding 3 it is 1, BossB.
    store_->SetInt("boss-spawner.index", -2);
    EXPECT_EQ(StartLevel(), std::vector<std::string>{"BossB"});
    store_->SetInt("boss-spawner.index", INT32_MAX);
    EXPECT_EQ(StartLevel().size(), 1u);
    EXPECT_EQ(store_->GetInt("boss-spawner.index"), 0) << "wraps instead of overflowing";
}

TEST_F(BossRotation, NoTemplatesIsOneErrorAndTheTurnStays) {
    store_->SetInt("boss-spawner.index", 2);
    EXPECT_TRUE(StartLevel({}).empty());
    EXPECT_EQ(store_->GetInt("boss-spawner.index"), 2);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("no boss templates"), std::string::npos);
}

}  // namespace
