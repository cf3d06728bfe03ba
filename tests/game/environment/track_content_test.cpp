/*
 * Checks the authored content of levels 1 to 10 as data: no scene is started and no frame is
 * stepped. Two tests load the track templates and inspect the components on their originals,
 * looking for gates, ball, walls, finish and bosses. The last one parses the level scene files
 * directly and counts the references to the matching track, so a track and its scene are tied
 * together by the level number in their paths.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/ui/text_label.h"
#include "game/environment/ball1.h"
#include "game/environment/ball_finish.h"
#include "game/environment/ball_trigger_modificator.h"
#include "game/environment/boss_spawner.h"
#include "game/environment/finish_ranges.h"

namespace {

using Client::Ball::BallTriggerModificator;

// The tracks of the real content, read as authored (their templates' dormant originals).
class TrackContent : public ::testing::Test {
protected:
    // content_ is a reference and has to be bound here, and it is installed into engine_, so
    // engine_ must stay declared before it.
    TrackContent() : content_(engine::InstallContent(engine_, KESTRUM_SOURCE_DIR "/content")) {
        engine::log::SetQuiet(true);
    }
    const engine::SceneObject& Track(int level) {
        return content_.LoadTemplate("templates/tracks/Track" + std::to_string(level) + ".template.json")
            .root();
    }
    template <class T>
    static std::vector<T*> All(const engine::SceneObject& root) {
        // True includes inactive objects. The ball is authored inactive and would otherwise not be
        // found.
        return root.GetComponentsInChildren<T>(true);
    }

    engine::Engine engine_;
    engine::ContentDatabase& content_;
};

TEST_F(TrackContent, EveryGateShowsItsOperationAndTheLevelsTogetherUseEveryMethodAndWorkMethod) {
    // Collected over the ten levels, since no single track has to use every kind. The sets drop
    // duplicates, so their final sizes count distinct kinds.
    std::set<BallTriggerModificator::Method> methods;
    std::set<BallTriggerModificator::WorkMethod> works;
    for (int level = 1; level <= 10; ++level) {
        const auto gates = All<BallTriggerModificator>(Track(level));
        EXPECT_GE(gates.size(), 3u) << "Level " << level;
        for (const BallTriggerModificator* gate : gates) {
            // The label is dereferenced next, so a gate without one ends the test here.
            ASSERT_TRUE(gate->_label) << gate->sceneObject().path();
            EXPECT_EQ(gate->_label->text, BallTriggerModificator::LabelText(gate->_method, gate->_value))
                << "Level " << level << " " << gate->sceneObject().name();
            methods.insert(gate->_method);
            works.insert(gate->_workMethod);
        }
    }
    EXPECT_EQ(methods.size(), 4u);
    EXPECT_EQ(works.size(), 2u);
}

TEST_F(TrackContent, EveryTrackHasItsBallWallsFinishRangesAndAllThreeBosses) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        const engine::SceneObject& track = Track(level);
        const auto balls = All<Client::Ball::Ball1>(track);
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_FALSE(balls[0]->sceneObject().activeSelf()) << "the first strike activates it";
        EXPECT_EQ(balls[0]->_spanToHealth.size(), 5u) << "one entry per meter zone";
        EXPECT_EQ(balls[0]->_bossHitForce.size(), 5u);
        const auto finishes = All<Client::Environment::BallFinish>(track);
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes[0]->_points.size(), 2u);
        EXPECT_EQ(All<Client::Environment::FinishRanges>(track).size(), 1u);
        const auto spawners = All<Client::Environment::BossSpawner>(track);
        ASSERT_EQ(spawners.size(), 1u);
        EXPECT_EQ(spawners[0]->_bossTemplate.size(), 3u);
        for (const char* side : {"WallL", "WallR"}) {
            const engine::SceneObject* wall = track.Find(side);
            ASSERT_NE(wall, nullptr);
            EXPECT_EQ(wall->layer(), 0) << "walls the ball slides along are on \"Default\"";
            EXPECT_FALSE(wall->GetComponent<engine::BoxCollider>()->isTrigger());
        }
    }
}

TEST_F(TrackContent, EveryLevelSceneListsItsTrack) {
    for (int level = 1; level <= 10; ++level) {
        std::ifstream in(std::string(KESTRUM_SOURCE_DIR "/content/scenes/Level") + std::to_string(level) +
                         ".scene.json");
        const engine::Json scene = engine::Json::parse(in);
        const std::string track = "templates/tracks/Track" + std::to_string(level) + ".template.json";
        int listed = 0;
        // Objects without a template yield an empty string and count as no match; a match adds 1.
        // A total of 0 means the scene lacks its track, and 2 that it lists the track twice.
        for (const auto& o : scene["objects"]) listed += o.value("template", "") == track;
        EXPECT_EQ(listed, 1) << "Level " << level;
    }
}

}  // namespace
