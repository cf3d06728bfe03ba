/*
 * Runs AI state trees on a navigating agent and checks their effect on its path, its animation and
 * the active state. A test shapes the tree with Child and Add, then BuildAgent attaches the
 * components, shared data and tree, and Start sets them going. Whatever a state reads on entry,
 * such as the destination, must be set between those two calls. From there the test changes the
 * data, finder or joystick by hand, steps frames and reads the active state's name.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../scene_fixture.h"
#include "engine/anim/animation_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"
#include "engine/ui/joystick.h"
#include "framework/fsm/behaviours/ai/ai_actions.h"
#include "framework/fsm/behaviours/ai/ai_transitions.h"
#include "framework/fsm/behaviours/animator_cross_fade_fixed_time.h"
#include "framework/fsm/behaviours/joystick_has_input.h"
#include "framework/fsm/behaviours/timer_transition.h"
#include "framework/fsm/hosts/bot.h"
#include "framework/links/scene_link_registrator.h"
#include "framework/links/shared_object.h"

namespace {

using namespace Kestrum::Fsm2::Behaviours::Ai;
using Client::Fsm::AnimatorCrossFadeFixedTime;
using Client::Fsm::JoystickHasInput;
using Kestrum::Fsm2::State;
using Kestrum::Fsm2::Ai::Bot;
using Kestrum::Fsm2::Behaviours::TimerTransition;

// A target the test moves by hand, and a finder that sees it while told to.
class HandTarget final : public IAiTarget {
public:
    explicit HandTarget(engine::SceneObject& object) : object_(object) {}
    bool isAlive() const override { return true; }
    engine::Transform& transform() const override { return object_.transform(); }
    glm::vec3 position() const override { return object_.transform().position(); }

private:
    engine::SceneObject& object_;
};

// The two answers are independent: target() can still give an object while hasTarget() says no.
// That lets a test lose sight of a target that is still there, or enter a pursuit with no target
// at all.
class HandFinder final : public engine::Polymorphic, public IAiTargetFinder {
public:
    HandTarget* seen = nullptr;
    bool sees = false;
    IAiTarget* target() override { return seen; }
    bool hasTarget() override { return sees; }
};

// Appends a behaviour to the state, which owns it, and returns it under its own type so the test
// can set its fields. The unchecked cast holds because the object was just made as a B.
template <class B>
B& Add(State& state) {
    return static_cast<B&>(*state._behaviours.emplace_back(std::make_unique<B>()));
}

// One agent on a 20 × 20 floor, with its AiData, a hand-driven finder, an animation controller of the states
// "idle", "walk" and "run" with a "walk" flag, and a navigation agent. Its tree is built per test in `tree`:
// Root{...children}.
class AiKit : public test::SceneFixture {
protected:
    AiKit() {
        engine_.Add(std::make_unique<engine::NavSystem>());
        auto& floor = Create("Floor").AddComponent<engine::NavSurface>();
        // A slab one unit high centred at -0.5 has its top at y = 0. It reaches from -10 to 10 in
        // x and z, which bounds where agents and targets can usefully stand.
        floor.center = {0, -0.5f, 0};
        floor.size = {20, 1, 20};
        tree->name = "Root";
        for (const char* name : {"idle", "walk", "run"})
            controller.states.push_back({.name = name, .clip = &clip, .transitions = {}});
        // "walk" names both an animation state and this flag. The move-to tests look at the state,
        // the pursuit test at the flag.
        controller.parameters = {{"walk", false}};
        clip.length = 1;
        targetObject.transform().SetPosition({6, 0, 0});
    }
    // Adds a child state of the root; the first one added is entered first.
    State& Child(const std::string& name) {
        auto child = std::make_unique<State>();
        child->name = name;
        // The child sits behind its own pointer, so the returned reference stays valid when more
        // states are added.
        return *tree->_childStates.emplace_back(std::move(child));
    }
    // Makes the agent's components; Start() then sets it up and enters its tree.
    void BuildAgent(const glm::vec3& at = {0, 0, 0}) {
        agentObject.transform().SetPosition(at);
        animator = &agentObject.AddComponent<engine::AnimationController>();
        animator->graph = &controller;
        agent = &agentObject.AddComponent<engine::NavAgent>();
        agent->speed = 4;
        auto& shared = agentObject.AddComponent<SharedObject>();
        // The shared object owns the data and the finder; the fixture keeps plain pointers to
        // steer them, good for as long as the agent exists.
        data = static_cast<AiData*>(shared._valueVars.emplace_back("ai", std::make_unique<AiData>()).var.get());
        finder =
            static_cast<HandFinder*>(shared._valueVars.emplace_back("eyes", std::make_unique<HandFinder>()).var.get());
        finder->seen = &target;
        shared._referenceVars.push_back({"animator", animator});
        shared._referenceVars.push_back({"agent", agent});
        bot = &agentObject.AddComponent<Bot>();
        // The tree stays owned by the fixture. Bots run a copy of their asset, so set up
        // behaviours before Start: references from Add and Child lead to this tree, not to the
        // running one.
        bot->_fsmController._attachedFsmAsset = tree.get();
    }
    void StartAgent(const glm::vec3& at = {0, 0, 0}) {
        BuildAgent(at);
        Start();
    }
    // Reads the running copy, so it is valid only after the agent has started and entered a child
    // state.
    const std::string& Active() const { return bot->_fsmController.runtimeState()->currentChildState()->name; }

    std::unique_ptr<State> tree = std::make_unique<State>();
    engine::AnimationClip clip;
    engine::AnimationGraph controller;
    engine::SceneObject& agentObject = Create("Agent");
    engine::SceneObject& targetObject = Create("Target");
    // Needs targetObject declared above it, because it takes a reference to that object while
    // members are being initialised.
    HandTarget target{targetObject};
    engine::AnimationController* animator = nullptr;
    engine::NavAgent* agent = nullptr;
    AiData* data = nullptr;
    HandFinder* finder = nullptr;
    Bot* bot = nullptr;
};

TEST_F(AiKit, TransitionsRequestTheirStateWhileTheirConditionHolds) {
    State& wait = Child("Wait");
    auto& onComplete = Add<AiActionTransition>(wait);
    onComplete._value = AiActionState::Complete;
    onComplete._toState = "Done";
    auto& onSight = Add<AiHasTargetTransition>(wait);
    onSight._hasTarget = true;
    onSight._toState = "Chase";
    State& chase = Child("Chase");
    auto& onLoss = Add<AiHasTargetTransition>(chase);
    onLoss._hasTarget = false;
    onLoss._toState = "Wait";
    Child("Done");
    StartAgent();

    // The three statuses other than Complete must leave the machine waiting.
    for (AiActionState other : {AiActionState::None, AiActionState::Run, AiActionState::Failed}) {
        data->actionState = other;
        Step();
        EXPECT_EQ(Active(), "Wait");
    }
    // The loop leaves the status at Failed, so sight alone can cause this switch.
    finder->sees = true;
    Step();
    EXPECT_EQ(Active(), "Chase");
    Step(3);
    EXPECT_EQ(Active(), "Chase") << "seeing still: no request";
    finder->sees = false;
    Step();
    EXPECT_EQ(Active(), "Wait");
    data->actionState = AiActionState::Complete;
    Step();
    EXPECT_EQ(Active(), "Done");
    EXPECT_TRUE(Problems().empty());
}

TEST_F(AiKit, RandomDestinationsLieOnTheGroundWithinTheBoundsXDrawnFirst) {
    State& pick = Child("Pick");
    // The pairs are x and z: x runs from -3 to 5 and z from 10 to 12. Those z values start at the
    // floor's edge, so the action must not pull its choice back onto the walkable area.
    auto& random = Add<AiSetRandomDestinationAction>(pick);
    random._min = {-3, 10};
    random._max = {5, 12};
    auto& again = Add<TimerTransition>(pick);
    // With no delay the state leads back to itself on each step, which makes every step a new
    // draw.
    again._delay = 0;
    again._toState = "Pick";
    // The same source on its own, to read the draws in order.
    engine::Random reference = engine_.random();
    // The reference generator has to be copied before this call, because entering Pick already
    // takes the first x and z from the engine's source.
    StartAgent({0, 3, 0});  // an agent off the ground still aims at y = 0
    for (int i = 0; i < 20; ++i) {
        const float x = reference.Range(-3.f, 5.f);
        const float z = reference.Range(10.f, 12.f);
        EXPECT_EQ(data->destination, glm::vec3(x, 0, z)) << "draw " << i;
        Step();  // re-enters Pick: a fresh destination
    }
}

TEST_F(AiKit, MoveToWalksToTheDestinationAndCompletesWithinHalfAUnit) {
    auto& move = Add<AiMoveToAction>(Child("Walk"));
    move._completeToState = "Idle";
    Add<AiIdleAction>(Child("Idle"));
    BuildAgent({-2, 0, 0});
    // Set before Start because Walk is entered there and heads for whatever destination it finds.
    data->destination = {1, 0, 0};
    Start();
    EXPECT_EQ(animator->currentStateName(), "walk");
    EXPECT_TRUE(agent->hasPath());
    int frames = 0;
    // The frame limit turns an agent that never arrives into a failed check instead of an endless
    // loop.
    while (Active() == "Walk" && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Active(), "Idle");
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_LT(glm::distance(agentObject.transform().position(), data->destination), 0.5f + 1e-3f);
    // That is 37.5 frames, so two frames either way cover rounding and the frame in which the
    // switch happens.
    EXPECT_NEAR(frames, 2.5f * 60 / 4, 2) << "two and a half of the three units, at four per second";
}

TEST_F(AiKit, MoveToLeftBeforeArrivalDropsThePathAndIdleStandsStill) {
    State& walk = Child("Walk");
    auto& move = Add<AiMoveToAction>(walk);
    move._completeToState = "Idle";
    auto& giveUp = Add<TimerTransition>(walk);
    // Half a second is 30 frames: Walk must survive step 29 and end on step 30. The destination is
    // over 11 units away and the agent covers about 2 by then, so arrival cannot be the cause.
    giveUp._delay = 0.5f;
    giveUp._toState = "Idle";
    Add<AiIdleAction>(Child("Idle"))._animationName = "run";
    BuildAgent();
    data->destination = {8, 0, 8};
    Start();
    Step(29);
    EXPECT_EQ(Active(), "Walk");
    EXPECT_TRUE(agent->hasPath());
    Step();
    EXPECT_EQ(Active(), "Idle");
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(animator->currentStateName(), "run");
    const glm::vec3 stopped = agentObject.transform().position();
    EXPECT_GT(glm::length(stopped), 1.5f);
    Step(10);
    // Exact equality is meant: with the path dropped, the agent must not creep at all.
    EXPECT_EQ(agentObject.transform().position(), stopped);
}

TEST_F(AiKit, PursuitReAimsOnlyWhenTheTargetHasMovedMoreThanOneAndAHalfUnits) {
    State& chase = Child("Chase");
    auto& pursuit = Add<AiPursuitAction>(chase);
    pursuit._failedToState = "Lost";
    pursuit._completeToState = "Caught";
    Add<AiIdleAction>(Child("Lost"));
    Add<AiIdleAction>(Child("Caught"));
    targetObject.transform().SetPosition({8, 0, 0});
    BuildAgent({-8, 0, 0});
    finder->sees = true;
    Start();
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_NEAR(glm::distance(agent->destination(), glm::vec3(8, 0, 0)), 0, 0.05f);

    struct Move {
        glm::vec3 to;
        glm::vec3 aimed;  // where the agent heads afterwards
    };
    // The rows run in order and each starts from the aim the previous one left. The last target is
    // about 2.4 units from (8, 0, 1.6), so the agent turns to it. Measuring from the target's
    // previous position instead of the aimed point would give other results.
    const Move moves[] = {
        {{8, 0, 1.4f}, {8, 0, 0}},      // 1.4 from the aimed point: kept
        {{8, 0, -1.5f}, {8, 0, 0}},     // exactly 1.5: kept
        {{8, 0, 1.6f}, {8, 0, 1.6f}},   // farther: re-aimed
        {{7, 0, 2.5f}, {8, 0, 1.6f}},   // 1.36 from the new aim: kept
        {{6, 0, 3}, {6, 0, 3}},
    };
    for (const Move& m : moves) {
        targetObject.transform().SetPosition(m.to);
        Step();
        EXPECT_EQ(Active(), "Chase");
        EXPECT_NEAR(glm::distance(agent->destination(), m.aimed), 0, 0.05f) << m.to.x << ", " << m.to.z;
    }

    // It completes once less than two units of path are left, and "walk" stays set.
    int frames = 0;
    while (Active() == "Chase" && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Active(), "Caught");
    // The two bounds bracket the two-unit stop: the agent has come near enough to finish but has
    // not run on to the target itself.
    EXPECT_LT(glm::distance(agentObject.transform().position(), glm::vec3(6, 0, 3)), 2.1f);
    EXPECT_GT(glm::distance(agentObject.transform().position(), glm::vec3(6, 0, 3)), 1.5f);
    EXPECT_TRUE(animator->GetBool("walk"));

    // Losing sight fails the chase on the next update.
    bot->_fsmController.runtimeState()->SetState("Chase");
    // Only hasTarget() changes; the finder still hands out the target object. Chase must therefore
    // fail on lost sight, even with an object to follow.
    finder->sees = false;
    Step();
    EXPECT_EQ(Active(), "Lost");
}

TEST_F(AiKit, PursuitEnteredWithoutAnyTargetAimsNowhereAndFails) {
    auto& pursuit = Add<AiPursuitAction>(Child("Chase"));
    pursuit._failedToState = "Lost";
    Child("Lost");
    BuildAgent();
    // Entering Chase now meets a null target. It has to leave the agent without a path and log
    // nothing; the failure is then looked for after one update.
    finder->seen = nullptr;
    Start();
    EXPECT_FALSE(agent->hasPath());
    Step();
    EXPECT_EQ(Active(), "Lost");
    EXPECT_TRUE(Problems().empty());
}

TEST_F(AiKit, CrossFadeFixedTimeBlendsToItsStateOverItsDuration) {
    auto& fade = Add<AnimatorCrossFadeFixedTime>(Child("Fade"));
    fade._animationName = "run";
    fade._duration = 0.5f;
    StartAgent();
    // The animator names the new state as current from the start of the fade, not from its end.
    EXPECT_EQ(animator->currentStateName(), "run");
    EXPECT_TRUE(animator->inCrossFade());
    Step(15);
    // Fifteen frames are 0.25 of the 0.5 seconds, hence half weight. Sixteen more make about 0.52
    // seconds, just past the end.
    EXPECT_NEAR(animator->crossFadeWeight(), 0.5f, 0.05f);
    Step(16);
    EXPECT_FALSE(animator->inCrossFade());
}

// The on-screen joystick, published by type, pushed by hand 100 pixels of radius wide.
class JoystickTransition : public AiKit {
protected:
    void StartWithJoystick(JoystickHasInput::Type type) {
        engine::SceneObject& stick = Create("Joystick");
        joystick = &stick.AddComponent<engine::Joystick>();
        joystick->radius = 100;
        // Created before StartAgent, so the joystick's link is part of the scene when the tree
        // starts and the transition can find it.
        Create("Links").AddComponent<Kestrum::SceneLinkRegistrator>()._typeLinks = {joystick};
        auto& input = Add<JoystickHasInput>(Child("Wait"));
        input._type = type;
        input._toState = "Next";
        Child("Next");
        StartAgent();
    }
    // Each push begins a new press at the same point, so pushes do not add up. The offset is
    // divided by the radius of 100: 5 pixels give a direction of length 0.05, 30 pixels 0.3.
    void Push(float pixels) {
        joystick->OnPointerDown({.position = {500, 500}});
        joystick->OnDrag({.position = {500 + pixels, 500}});
    }
    engine::Joystick* joystick = nullptr;
};

TEST_F(JoystickTransition, IsTrueFiresOnlyAboveTheDeadZone) {
    StartWithJoystick(JoystickHasInput::Type::IsTrue);
    Step();
    EXPECT_EQ(Active(), "Wait");
    Push(5);  // exactly 0.05
    // Guards the boundary case: if rounding put the length a hair off the dead zone, the next
    // check would no longer test equality.
    ASSERT_EQ(glm::length(joystick->direction()), JoystickHasInput::kDeadZone);
    Step();
    EXPECT_EQ(Active(), "Wait");
    Push(5.1f);
    Step();
    EXPECT_EQ(Active(), "Next");
}

TEST_F(JoystickTransition, IsFalseFiresAtTheDeadZoneAndBelow) {
    StartWithJoystick(JoystickHasInput::Type::IsFalse);
    // Pushed before the first step, because a stick at rest is already inside the dead zone and
    // would fire at once.
    Push(30);
    Step();
    EXPECT_EQ(Active(), "Wait");
    Push(5);
    Step();
    EXPECT_EQ(Active(), "Next");
}

}  // namespace
