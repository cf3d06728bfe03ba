/*
 * Pins down the order in which a state tree run by FsmController enters, updates, switches and
 * exits. A test shapes the fixture's tree through the request lists of its probes, starts a
 * controller with Run(), drives it and compares the shared log. The controller works on a copy of
 * the tree, so requests set on the fixture's probes must be in place before Run(); after that,
 * changes and readings go through runtimeState().
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/fsm/fsm_controller.h"
#include "framework/links/shared_object.h"
#include "probe.h"

namespace {

using Kestrum::Fsm2::FsmController;
using Kestrum::Fsm2::State;
using Log = std::vector<std::string>;
using test::AddProbe;
using test::AddState;
using test::FsmLog;

// Root{r} with children A{a} (which has A1{a1}) and B{b}; tests add what they need.
class StateMachineTest : public ::testing::Test {
protected:
    StateMachineTest() {
        engine::log::SetQuiet(true);
        // The problem list and the hook log outlive a single test, so both are emptied before the
        // tree is built.
        engine::log::ClearProblems();
        FsmLog().clear();
        root->name = "Root";
        r = &AddProbe(*root, "r");
        // A is added before B, which makes A the child that is entered at the start.
        a = &AddProbe(*(A = &AddState(*root, "A")), "a");
        a1 = &AddProbe(AddState(*A, "A1"), "a1");
        b = &AddProbe(*(B = &AddState(*root, "B")), "b");
    }
    // Runs the tree, as an asset built in code, in a fresh controller, enabled, with the log cleared unless
    // asked otherwise.
    FsmController& Run(bool clearLog = true) {
        auto& c = controllers.emplace_back();
        c._attachedFsmAsset = root.get();
        c.Awake(injector, engine, "Host");
        c.SetEnabled(true);
        if (clearLog) FsmLog().clear();
        return c;
    }
    // The state must have an active child, because the pointer is dereferenced directly.
    static const std::string& ActiveChild(const State& s) { return s.currentChildState()->name; }
    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& e : engine::log::Problems()) out.push_back(e.message);
        return out;
    }

    std::unique_ptr<State> root = std::make_unique<State>();
    State *A, *B;
    test::Probe *r, *a, *a1, *b;
    SharedObject injector;
    engine::Engine engine;
    engine::Time& clock = engine.time();
    // A deque keeps earlier elements in place when it grows, so the references Run() returned stay
    // valid after another Run().
    std::deque<FsmController> controllers;
};

// A state's own behaviours all enter, in list order, before its first child is entered: r and r2
// come before a.
TEST_F(StateMachineTest, EntryGoesLevelByLevelIntoFirstChildren) {
    AddProbe(*root, "r2");
    Run(false);
    EXPECT_EQ(FsmLog(), (Log{"r.Enter", "r2.Enter", "a.Enter", "a1.Enter"}));
}

// The request ends A's entry after a: a2 and A1 are never entered, and so they get no Exit either.
// Only behaviours that did enter are exited before B takes over.
TEST_F(StateMachineTest, ARequestInEnterSwitchesWithinTheParentsEntry) {
    a->enterRequests = {"B"};
    AddProbe(*A, "a2");
    FsmController& c = Run(false);
    EXPECT_EQ(FsmLog(), (Log{"r.Enter", "a.Enter", "a.Exit", "b.Enter"}));
    EXPECT_EQ(ActiveChild(*c.runtimeState()), "B");
}

// Both requests are made within one Enter call, and the switch follows only after that call
// returns. By then C has replaced B, so b never shows up in the log.
TEST_F(StateMachineTest, TheLaterOfTwoRequestsWins) {
    a->enterRequests = {"B", "C"};
    AddProbe(AddState(*root, "C"), "c");
    FsmController& c = Run(false);
    EXPECT_EQ(FsmLog(), (Log{"r.Enter", "a.Enter", "a.Exit", "c.Enter"}));
    EXPECT_EQ(ActiveChild(*c.runtimeState()), "C");
}

// The request keeps a2 and a1 from updating, but both had been entered and therefore still get
// their Exit. B is entered in the same frame and gets its first Update in the next one.
TEST_F(StateMachineTest, ARequestInUpdateEndsTheFramesUpdateAtThatLevel) {
    a->updateRequests = {"B"};
    AddProbe(*A, "a2");
    FsmController& c = Run();
    c.Update();
    EXPECT_EQ(FsmLog(), (Log{"r.Update", "a.Update", "a.Exit", "a2.Exit", "a1.Exit", "b.Enter"}));
    FsmLog().clear();
    c.Update();
    EXPECT_EQ(FsmLog(), (Log{"r.Update", "b.Update"}));
}

TEST_F(StateMachineTest, UpdatesRunOuterLevelsFirst) {
    FsmController& c = Run();
    c.Update();
    EXPECT_EQ(FsmLog(), (Log{"r.Update", "a.Update", "a1.Update"}));
}

// The machine was in B when it was switched off, yet it starts again in A, as the active child is
// forgotten on exit. The second SetEnabled(true) adds nothing to the log.
TEST_F(StateMachineTest, DisablingExitsOwnBehavioursThenTheChildChainAndEnablingStartsAfresh) {
    AddProbe(*root, "r2");
    a->updateRequests = {"B"};
    FsmController& c = Run();
    c.Update();
    FsmLog().clear();
    c.SetEnabled(false);
    EXPECT_EQ(FsmLog(), (Log{"r.Exit", "r2.Exit", "b.Exit"}));
    EXPECT_EQ(c.runtimeState()->currentChildState(), nullptr);
    FsmLog().clear();
    c.SetEnabled(true);
    c.SetEnabled(true);
    EXPECT_EQ(FsmLog(), (Log{"r.Enter", "r2.Enter", "a.Enter", "a1.Enter"}));
}

TEST_F(StateMachineTest, StateTimeInEnterMeasuresFromThePreviousEntry) {
    a->updateRequests = {"B"};
    b->updateRequests = {"A"};
    clock.time = 5;
    FsmController& c = Run();
    c.Update();  // enters B at 5, first time: measured from 0
    clock.time = 8;
    c.Update();  // back to A
    clock.time = 11;
    c.Update();  // B again: measured from its entry at 5
    auto* runtimeB = c.runtimeState()->currentChildState();
    ASSERT_EQ(runtimeB->name, "B");
    // The fixture's own b never runs, so the times have to be read from the probe in the runtime
    // copy.
    auto& probe = static_cast<test::Probe&>(*runtimeB->_behaviours[0]);
    // While Enter runs, the entry time is still that of the previous entry: 5 - 0 = 5 the first
    // time, 11 - 5 = 6 the second.
    EXPECT_EQ(probe.stateTimesAtEnter, (std::vector<float>{5, 6}));
    // Once the entry is done the state counts from the present time, 11 - 11 = 0.
    EXPECT_EQ(runtimeB->GetActiveTime(), 0);
}

// The name is looked up among the children of the parent, which is why the warning speaks of Root.
// A stays active and is not exited, but the request has already cut its entry short, so neither a2
// nor A1 is entered.
TEST_F(StateMachineTest, AnUnknownNameWarnsAndLeavesTheStateWithoutAChild) {
    a->enterRequests = {"Nope"};
    AddProbe(*A, "a2");
    FsmController& c = Run(false);
    EXPECT_EQ(FsmLog(), (Log{"r.Enter", "a.Enter"}));
    EXPECT_EQ(Warnings(), (Log{"Not Find Child State Nope of Root State"}));
    EXPECT_EQ(ActiveChild(*c.runtimeState()), "A");
    EXPECT_EQ(c.runtimeState()->currentChildState()->currentChildState(), nullptr);
}

// The root has no parent that could switch it. Its request is dropped with a warning and, unlike a
// request further down, does not cut the entry short.
TEST_F(StateMachineTest, ARequestOfTheRootIsIgnoredWithAWarning) {
    r->enterRequests = {"B"};
    FsmController& c = Run(false);
    EXPECT_EQ(FsmLog(), (Log{"r.Enter", "a.Enter", "a1.Enter"}));
    EXPECT_EQ(Warnings(), (Log{"The root state Root cannot switch to B"}));
    EXPECT_EQ(ActiveChild(*c.runtimeState()), "A");
}

// Disabling carries out no switch, so the request from a's Exit stays pending. At the next start
// it takes effect right after a.Enter, before A1 is reached.
TEST_F(StateMachineTest, ARequestMadeInExitWaitsForTheStatesNextEntry) {
    a->exitRequests = {"B"};
    FsmController& c = Run();
    c.SetEnabled(false);
    FsmLog().clear();
    c.SetEnabled(true);
    EXPECT_EQ(FsmLog(), (Log{"r.Enter", "a.Enter", "a.Exit", "b.Enter"}));
}

// Called on a state, SetState chooses among its own children, whereas a behaviour's SetState asks
// for a sibling of its state. Naming the active child is not a special case: it is exited and
// entered in full.
TEST_F(StateMachineTest, SwitchingToTheActiveChildReentersIt) {
    FsmController& c = Run();
    c.runtimeState()->SetState("A");
    EXPECT_EQ(FsmLog(), (Log{"a.Exit", "a1.Exit", "a.Enter", "a1.Enter"}));
}

// The second event never reaches a1, since a's request at the level above ends its way down; a1
// only gets the Exit of the switch.
TEST_F(StateMachineTest, EventsGoOuterLevelFirstAndStopAtARequest) {
    FsmController& c = Run();
    int data = 3;
    c.runtimeState()->InvokeEvent(data);
    EXPECT_EQ(FsmLog(), (Log{"r.Event3", "a.Event3", "a1.Event3"}));

    static_cast<test::Probe&>(*c.runtimeState()->currentChildState()->_behaviours[0]).eventRequests = {"B"};
    FsmLog().clear();
    c.runtimeState()->InvokeEvent(data);
    EXPECT_EQ(FsmLog(), (Log{"r.Event3", "a.Event3", "a.Exit", "a1.Exit", "b.Enter"}));
}

// Two controllers share one asset, and moving the first to B must leave the second in A.
TEST_F(StateMachineTest, HostsOfOneAssetRunIndependentCopies) {
    a->updateRequests = {"B"};
    FsmController& first = Run();
    FsmController& second = Run();
    first.Update();
    EXPECT_EQ(ActiveChild(*first.runtimeState()), "B");
    EXPECT_EQ(ActiveChild(*second.runtimeState()), "A");
    // The shared asset itself never runs.
    EXPECT_EQ(root->currentChildState(), nullptr);
    EXPECT_EQ(root->_behaviours[0]->state, nullptr);
    EXPECT_EQ(A->parentState(), nullptr);
    for (const FsmController* c : {&first, &second})
        EXPECT_NE(c->runtimeState()->_behaviours[0].get(), root->_behaviours[0].get());
}

// The one warning has to stand for Awake, both switches and the Update together.
TEST_F(StateMachineTest, AControllerWithoutAnAssetLogsOnceAndIgnoresEverything) {
    FsmController c;
    c.Awake(injector, engine, "Host");
    c.SetEnabled(true);
    c.Update();
    c.SetEnabled(false);
    EXPECT_FALSE(c.enabled());
    EXPECT_EQ(c.runtimeState(), nullptr);
    EXPECT_EQ(Warnings(), (Log{"Host: no state-machine asset is attached; its FsmController stays inert"}));
    EXPECT_TRUE(FsmLog().empty());
}

// The parents in the copy must point into the copy, not back into the original tree, and its root
// has none.
TEST_F(StateMachineTest, CopiesKeepTheTreeShapeAndParents) {
    auto copy = root->Clone();
    ASSERT_EQ(copy->_childStates.size(), 2u);
    EXPECT_EQ(copy->parentState(), nullptr);
    EXPECT_EQ(copy->_childStates[0]->parentState(), copy.get());
    EXPECT_EQ(copy->_childStates[0]->_childStates[0]->parentState(), copy->_childStates[0].get());
    EXPECT_EQ(copy->_childStates[1]->name, "B");
    EXPECT_EQ(static_cast<test::Probe&>(*copy->_childStates[1]->_behaviours[0]).label, "b");
}

}  // namespace
