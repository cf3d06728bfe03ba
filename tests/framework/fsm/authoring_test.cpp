#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "../test_load.h"
#include "framework/fsm/behaviours/move_behaviour.h"
#include "framework/fsm/behaviours/timer_transition.h"
#include "framework/fsm/hosts/bot.h"
#include "framework/links/shared_object.h"

namespace {

using Kestrum::Fsm2::Ai::Bot;
using Kestrum::Fsm2::Behaviours::TimerTransition;

constexpr const char* kBot = R"({
    "_fsmController": {"_attachedFsmAsset": {
        "$type": "State", "name": "Root",
        "_childStates": [
            {"$type": "State", "name": "Idle",
             "_behaviours": [{"$type": "TimerTransition", "_delay": 0.5, "_toState": "Walk"}]},
            {"$type": "State", "name": "Walk",
             "_behaviours": [{"$type": "MoveBehaviour", "_speed": [0, 0, 2]}]}
        ]}},
    "_stringLocalVariable": {"_name": "title", "_localValue": "none"},
    "intLocalVariable": {"_localValue": 3},
    "floatLocalVariable": {"_name": "", "_localValue": 0.25}
})";

class FsmAuthoringTest : public test::SceneFixture {
protected:
    engine::SceneObject& host = Create("Bot");
    test::TestLoad load;
};

TEST_F(FsmAuthoringTest, ABotLoadsItsTreeAndLocalVariablesFromContent) {
    host.AddComponent<SharedObject>()._referenceVars.push_back({"", &host});
    Bot& bot = host.AddComponent<Bot>();
    load.Load(bot, kBot);
    EXPECT_EQ(bot._stringLocalVariable._name, "title");
    EXPECT_EQ(bot.intLocalVariable.value(), 3);
    EXPECT_EQ(bot.floatLocalVariable._localValue, 0.25f);
    auto& timer =
        static_cast<TimerTransition&>(*bot._fsmController._attachedFsmAsset->_childStates[0]->_behaviours[0]);
    EXPECT_EQ(timer._delay, 0.5f);

    Start();
    Step(30);  // half a second in Idle: the switch comes in the 30th update, Walk first moves in the next
    EXPECT_EQ(host.transform().position(), glm::vec3(0));
    Step(30);
    EXPECT_EQ(bot._fsmController.runtimeState()->currentChildState()->name, "Walk");
    EXPECT_NEAR(host.transform().position().z, 30 * 2 * kFrame, 1e-4f);
}

TEST_F(FsmAuthoringTest, ACopiedBotRunsItsOwnCopyOfTheTree) {
    host.AddComponent<SharedObject>()._referenceVars.push_back({"", &host});
    load.Load(host.AddComponent<Bot>(), kBot);
    Start();
    engine::SceneObject& copy = engine_.Instantiate(host);
    Step(60);
    // The copy's reference var was re-pointed to the copy, so each bot moves its own object.
    EXPECT_GT(host.transform().position().z, 0);
    EXPECT_EQ(copy.transform().position(), host.transform().position());
    EXPECT_NE(copy.GetComponent<Bot>()->_fsmController.runtimeState(),
              host.GetComponent<Bot>()->_fsmController.runtimeState());
}

TEST_F(FsmAuthoringTest, AnUnknownBehaviourTypeIsRejected) {
    Bot& bot = host.AddComponent<Bot>();
    try {
        load.Load(
            bot,
            R"({"_fsmController": {"_attachedFsmAsset": {"$type": "State", "_behaviours": [{"$type": "Dance"}]}}})");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("unknown type \"Dance\""), std::string::npos);
    }
}

}  // namespace
