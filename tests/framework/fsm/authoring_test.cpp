/*
 * Loads scenes and state trees from JSON fixtures and checks how bots receive, share and run them.
 * A scene refers to a tree by content path; bots naming the same path hold one asset, while each
 * runs its own copy. The tests therefore compare asset pointers for sharing and runtime states for
 * independence. Trouble shows in three ways: a bot without an asset logs and stays inert, a
 * missing asset stops the scene from loading, and a direct load of a malformed asset throws.
 */
#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "engine/content/content_database.h"
#include "framework/fsm/behaviours/timer_transition.h"
#include "framework/fsm/hosts/bot.h"

namespace {

using Kestrum::Fsm2::State;
using Kestrum::Fsm2::Ai::Bot;
using Kestrum::Fsm2::Behaviours::TimerTransition;

constexpr const char* kPatrol = "fsm/Patrol.asset.json";

// Scenes and state-machine assets from the fixture content of this folder.
class FsmContentTest : public test::SceneFixture {
protected:
    // Dereferences without checks, so the object must exist in the active scene and carry a Bot.
    // Tests assert that the scene loaded before they call this.
    Bot& BotOf(const std::string& object) { return *engine_.activeScene()->Find(object)->GetComponent<Bot>(); }
    static const std::string& Active(const Bot& bot) {
        return bot._fsmController.runtimeState()->currentChildState()->name;
    }

    // Installed while the fixture is constructed, so a test can load a scene at once. The path
    // starts from the source folder, which makes the working directory irrelevant.
    engine::ContentDatabase& content =
        engine::InstallContent(engine_, std::string(KESTRUM_SOURCE_DIR) + "/tests/framework/fsm/fixtures");
};

TEST_F(FsmContentTest, ABotLoadsItsTreeByContentPathAndRunsIt) {
    ASSERT_TRUE(engine_.LoadSceneNow("Patrol"));
    Bot& bot = BotOf("Bot");
    EXPECT_EQ(bot._stringLocalVariable._name, "title");
    EXPECT_EQ(bot.intLocalVariable.value(), 3);
    EXPECT_EQ(bot.floatLocalVariable._localValue, 0.25f);
    const State* asset = bot._fsmController._attachedFsmAsset.get();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->contentPath(), kPatrol);
    // The cast is unchecked and relies on the fixture file putting a timer first in the first
    // child state.
    EXPECT_EQ(static_cast<TimerTransition&>(*asset->_childStates[0]->_behaviours[0])._delay, 0.5f);

    engine::Transform& body = engine_.activeScene()->Find("Bot")->transform();
    Step(30);  // half a second in Idle: the switch comes in the 30th update, Walk first moves in the next
    EXPECT_EQ(body.position(), glm::vec3(0));
    Step(30);
    EXPECT_EQ(Active(bot), "Walk");
    // Thirty walking frames at two units a second come to one unit along z.
    EXPECT_NEAR(body.position().z, 30 * 2 * kFrame, 1e-4f);
}

TEST_F(FsmContentTest, BotsReferringToOneAssetShareItAndRunTheirOwnCopies) {
    ASSERT_TRUE(engine_.LoadSceneNow("Patrol"));
    State& asset = content.Load<State>(kPatrol);
    Bot& bot = BotOf("Bot");
    Bot& other = BotOf("Other");
    Step(20);
    // Cloned from a bot that is already 20 frames into Idle. The clone must start its own timer
    // from zero: 20 steps later the originals are at frame 40, past their switch at 30, and the
    // clone is only at 20.
    Bot& copy = *engine_.Instantiate(*engine_.activeScene()->Find("Bot")).GetComponent<Bot>();
    Step(20);  // the copy started 20 frames later, so it is still idle

    for (const Bot* b : {&bot, &other, &copy}) EXPECT_EQ(b->_fsmController._attachedFsmAsset.get(), &asset);
    EXPECT_EQ(Active(bot), "Walk");
    EXPECT_EQ(Active(other), "Walk");
    EXPECT_EQ(Active(copy), "Idle");
    EXPECT_NE(bot._fsmController.runtimeState(), other._fsmController.runtimeState());
    // Running machines leave the shared asset as it was loaded.
    EXPECT_EQ(asset.currentChildState(), nullptr);
    for (const auto& child : asset._childStates) {
        // A running tree links children to their parent and behaviours to their state. Nulls here
        // show that those links were made in the copies.
        EXPECT_EQ(child->parentState(), nullptr);
        EXPECT_EQ(child->_behaviours[0]->state, nullptr);
    }
}

TEST_F(FsmContentTest, ABotWithoutAnAssetLogsOnceAndStaysInert) {
    ASSERT_TRUE(engine_.LoadSceneNow("Unattached"));
    Bot& bot = BotOf("Bot");
    Step(3);
    // Switching the bot off and on gives it a second chance to report the same problem; the log
    // must still hold a single entry.
    bot.SetEnabled(false);
    bot.SetEnabled(true);
    Step(3);
    EXPECT_EQ(Problems(), (std::vector<std::string>{
                              "Bot: no state-machine asset is attached; its FsmController stays inert"}));
    EXPECT_EQ(bot._fsmController.runtimeState(), nullptr);
    EXPECT_FALSE(bot._fsmController.enabled());
}

TEST_F(FsmContentTest, ASceneReferringToAMissingAssetDoesNotLoad) {
    EXPECT_FALSE(engine_.LoadSceneNow("MissingAsset"));
    // A failed load leaves no half-built scene active. The one problem logged names both the scene
    // that refers and the asset it could not find, so either file can be traced.
    EXPECT_EQ(engine_.activeScene(), nullptr);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("scenes/MissingAsset.scene.json"), std::string::npos) << Problems()[0];
    EXPECT_NE(Problems()[0].find("fsm/Nowhere.asset.json"), std::string::npos) << Problems()[0];
}

TEST_F(FsmContentTest, MalformedStateAssetsAreRejectedWithThePlaceOfTheFault) {
    struct Case {
        const char* path;
        const char* message;
    };
    // Messages are compared whole: the file, then the place inside it as a JSON pointer, then the
    // reason. "/_childStates/0" is the first child of the root. When the root itself has the wrong
    // type, as in the last case, there is no pointer.
    const Case cases[] = {
        {"fsm/UnknownBehaviour.asset.json",
         "fsm/UnknownBehaviour.asset.json: /_childStates/0/_behaviours/0: unknown type \"Dance\""},
        {"fsm/BehaviourAsChild.asset.json",
         "fsm/BehaviourAsChild.asset.json: /_childStates/0: type \"TimerTransition\" is not a State"},
        {"fsm/NotAState.asset.json", "fsm/NotAState.asset.json: is a DataAsset, not a State"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            // Called directly, the loader throws; LoadSceneNow instead returns false and logs the
            // problem.
            content.Load<State>(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
