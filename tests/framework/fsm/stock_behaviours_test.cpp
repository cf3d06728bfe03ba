/*
 * Runs the ready-made behaviours for timed switching, moving and logging, and the Bot and Example
 * hosts, inside a scene with real frames. A test puts a SharedObject and a host component on an
 * object, attaches a state tree, calls Start() and then Step(). It judges the result by the active
 * state, the probes' log, a moved transform or the reported problems.
 */
#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "../scene_fixture.h"
#include "framework/fsm/behaviours/log_behaviour.h"
#include "framework/fsm/behaviours/move_behaviour.h"
#include "framework/fsm/behaviours/timer_transition.h"
#include "framework/fsm/hosts/bot.h"
#include "framework/fsm/hosts/example.h"
#include "framework/links/shared_object.h"
#include "probe.h"

namespace {

using Kestrum::Fsm2::MoveBehaviour;
using Kestrum::Fsm2::State;
using Kestrum::Fsm2::Ai::Bot;
using Kestrum::Fsm2::Behaviours::LogBehaviour;
using Kestrum::Fsm2::Behaviours::TimerTransition;
using Log = std::vector<std::string>;

template <class B>
B& Add(State& state) {
    // The list holds base class pointers; the cast back is valid because the element was created
    // as a B on this very line.
    return static_cast<B&>(*state._behaviours.emplace_back(std::make_unique<B>()));
}

// A bot whose tree is Root{Wait{timer, probe w}, Next{probe n}}.
class StockBehaviourTest : public test::SceneFixture {
protected:
    StockBehaviourTest() {
        test::FsmLog().clear();
        tree->name = "Root";
        State& wait = test::AddState(*tree, "Wait");
        // The timer has to stay the first behaviour of the first state: the delay test casts that
        // element to TimerTransition.
        timer = &Add<TimerTransition>(wait);
        timer->_toState = "Next";
        test::AddProbe(wait, "w");
        test::AddProbe(test::AddState(*tree, "Next"), "n");
    }
    // Settings on timer must be made before this call, since the bot runs a copy of the tree.
    Bot& StartBot() {
        host.AddComponent<SharedObject>();
        Bot& bot = host.AddComponent<Bot>();
        bot._fsmController._attachedFsmAsset = tree.get();
        Start();
        return bot;
    }
    const std::string& Active(Bot& bot) {
        return bot._fsmController.runtimeState()->currentChildState()->name;
    }

    std::unique_ptr<State> tree = std::make_unique<State>();
    TimerTransition* timer;
    engine::SceneObject& host = Create("Bot");
};

TEST_F(StockBehaviourTest, TimerSwitchesOnTheFirstUpdateAtOrPastItsDelay) {
    struct Case {
        float delay;
        int updatesInWait;  // frame updates (at 1/60 s) that still find the state too young
    };
    // At 1/60 s a frame, 0.1 s is reached on update 6 and 1 s on update 60, which leaves 5 and 59
    // updates in Wait. A delay of 0 switches on the first update.
    const Case cases[] = {{0, 0}, {0.1f, 5}, {1, 59}};
    std::vector<Bot*> bots;
    std::vector<std::unique_ptr<State>> assets;
    for (const Case& c : cases) {
        engine::SceneObject& object = Create("Bot" + std::to_string(c.delay));
        object.AddComponent<SharedObject>();
        Bot& bot = object.AddComponent<Bot>();
        // The delay is stored in the tree, so each bot needs an asset of its own; assets keeps
        // them alive for the length of the test.
        State& asset = *assets.emplace_back(tree->Clone());
        static_cast<TimerTransition&>(*asset._childStates[0]->_behaviours[0])._delay = c.delay;
        bot._fsmController._attachedFsmAsset = &asset;
        bots.push_back(&bot);
    }
    Start();
    std::vector<int> updatesInWait(bots.size(), 0);
    // 70 frames are enough for the longest delay, which needs 60.
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        // Counted after the step, so the frame that makes the switch is not included.
        for (size_t i = 0; i < bots.size(); ++i)
            if (Active(*bots[i]) == "Wait") ++updatesInWait[i];
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE(cases[i].delay);
        EXPECT_EQ(updatesInWait[i], cases[i].updatesInWait);
        EXPECT_EQ(Active(*bots[i]), "Next");
    }
}

TEST_F(StockBehaviourTest, AnEmptyTargetIsStillARequest) {
    timer->_delay = 0;
    timer->_toState = "";
    Bot& bot = StartBot();
    // The failed lookup leaves Wait active, so the timer asks again in the second frame and causes
    // the second warning.
    Step(2);
    EXPECT_EQ(Active(bot), "Wait");
    EXPECT_EQ(Problems(),
              (Log{"Not Find Child State  of Root State", "Not Find Child State  of Root State"}));
}

TEST_F(StockBehaviourTest, TheBotFollowsItsHostsEnablingAndFrames) {
    Bot& bot = StartBot();
    EXPECT_EQ(test::FsmLog(), (Log{"w.Enter"}));
    // This relies on the timer's default delay being longer than one frame. The timer comes before
    // w, so its request would keep w.Update out of the log.
    Step();
    bot.SetEnabled(false);
    EXPECT_EQ(test::FsmLog(), (Log{"w.Enter", "w.Update", "w.Exit"}));
    Step();
    // Still the three entries from before: a disabled bot passes no frame on to its states.
    EXPECT_EQ(test::FsmLog().size(), 3u);
    bot.SetEnabled(true);
    EXPECT_EQ(test::FsmLog().back(), "w.Enter");
}

TEST_F(StockBehaviourTest, MoveBehaviourMovesTheTransformItFetched) {
    engine::SceneObject& mover = Create("Mover");
    mover.transform().SetPosition({1, 0, 0});
    auto& shared = host.AddComponent<SharedObject>();
    shared._referenceVars.push_back({"body", &mover});
    auto moving = std::make_unique<State>();
    moving->name = "Moving";
    Add<MoveBehaviour>(*moving)._speed = {0, 0, 6};
    Bot& bot = host.AddComponent<Bot>();
    bot._fsmController._attachedFsmAsset = moving.get();
    Start();
    Step(10);
    // Ten frames of 1/60 s at speed 6 make 10 / 60 * 6 = 1. The small tolerance allows for
    // rounding in the added float steps.
    EXPECT_NEAR(mover.transform().position().z, 1.0f, 1e-4f);
    EXPECT_EQ(mover.transform().position().x, 1.0f);
    // The bot's own object stays where it was; only the object referenced by the SharedObject
    // moves.
    EXPECT_EQ(host.transform().position(), glm::vec3(0));
}

// The SharedObject holds no reference, so MoveBehaviour's request for a Transform fails during
// set-up. The error is reported once, not once per frame, and no runtime tree is left behind.
TEST_F(StockBehaviourTest, AMissingCollaboratorEndsTheSetUpAndLeavesTheBotInert) {
    host.AddComponent<SharedObject>();
    auto moving = std::make_unique<State>();
    moving->name = "Moving";
    Add<MoveBehaviour>(*moving);
    Bot& bot = host.AddComponent<Bot>();
    bot._fsmController._attachedFsmAsset = moving.get();
    Start();
    Step(3);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("SharedObject.GetInternalLink(NotFoundLink, Type=Transform, Name=)"),
              std::string::npos);
    EXPECT_EQ(bot._fsmController.runtimeState(), nullptr);
}

TEST_F(StockBehaviourTest, LogBehaviourLogsOnEntryAndExit) {
    // Quiet mode is a global setting, so it is lifted only while the sink listens and restored
    // below.
    engine::log::SetQuiet(false);
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    spdlog::get("kestrum")->sinks().push_back(sink);
    auto logging = std::make_unique<State>();
    logging->name = "Logging";
    auto& behaviour = Add<LogBehaviour>(*logging);
    behaviour._enterMessage = "hello";
    behaviour._exitMessage = "bye";
    host.AddComponent<SharedObject>();
    Bot& bot = host.AddComponent<Bot>();
    bot._fsmController._attachedFsmAsset = logging.get();
    Start();
    bot.SetEnabled(false);
    // Takes out the sink pushed above, which must still be the last one in the list.
    spdlog::get("kestrum")->sinks().pop_back();
    engine::log::SetQuiet(true);
    const auto lines = sink->last_formatted();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("hello"), std::string::npos);
    EXPECT_NE(lines[1].find("bye"), std::string::npos);
}

// A SharedObject and a usable tree are both there, so what stops the set-up is AddInterLink, which
// throws. No probe is ever entered.
TEST_F(StockBehaviourTest, ExampleFailsAtAddInterLinkAndStaysInert) {
    host.AddComponent<SharedObject>();
    auto& example = host.AddComponent<Kestrum::Fsm2::Example::Example>();
    example._fsmController._attachedFsmAsset = tree.get();
    Start();
    Step(3);
    EXPECT_TRUE(test::FsmLog().empty());
    EXPECT_EQ(example._fsmController.runtimeState(), nullptr);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("SharedObject.AddInterLink(NotImplemention)"), std::string::npos);
}

}  // namespace
