/*
 * Runs coroutines and delayed calls on a live engine and checks in which frame each step happens.
 * Stepper's routines append to its own log, World builds a started scene around one Stepper, and
 * Frames advances the engine in steps of 0.1 s. Tests start a routine, step some frames and
 * compare the log, so the expected entries depend on both the frame length and the number of
 * frames run before.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "recorder.h"

using Strings = std::vector<std::string>;

namespace {

class Stepper : public engine::Component {
public:
    std::vector<std::string> log;
    // Not filled in by the component: a test must store the result of StartRoutine here before
    // StopsItself reaches its second step.
    engine::RoutineHandle handle;

    engine::Routine Inner() {
        log.push_back("inner 1");
        co_await engine::NextFrame{};
        log.push_back("inner 2");
    }
    engine::Routine Outer() {
        log.push_back("outer 1");
        // Outer goes on in the same step in which Inner ends, so "inner 2" and "outer 2" are
        // logged in one frame.
        co_await Inner();
        log.push_back("outer 2");
        co_await engine::WaitSeconds{0.5f};
        log.push_back("outer 3");
    }
    engine::Routine Immediate() {
        log.push_back("immediate");
        // Makes the function a coroutine although it never waits; it covers an inner routine that
        // is finished before the outer one could suspend.
        co_return;
    }
    engine::Routine WithImmediateInner() {
        co_await Immediate();
        log.push_back("after immediate");
        co_await engine::NextFrame{};
        log.push_back("next frame");
    }
    engine::Routine Forever() {
        // Has no end of its own, so only a stop from outside ends it. "tick 0" is logged by the
        // start itself and one more tick by each frame after it.
        for (int i = 0;; ++i) {
            log.push_back("tick " + std::to_string(i));
            co_await engine::NextFrame{};
        }
    }
    engine::Routine StopsItself() {
        log.push_back("before");
        co_await engine::NextFrame{};  // the handle is known once the first step has returned
        log.push_back("stopping");
        StopRoutine(handle);
        co_await engine::NextFrame{};
        log.push_back("after stop");
    }
    engine::Routine Throws() {
        co_await engine::NextFrame{};
        throw std::runtime_error("routine failed");
    }
    engine::Routine WaitsThenBeeps(float seconds) {
        co_await engine::WaitSeconds{seconds};
        Beep();
    }
    engine::Routine StartsAnother() {
        co_await engine::NextFrame{};
        // Starts a routine from inside a running step, so the scheduler gains an entry while it is
        // stepping others.
        StartRoutine(WaitsThenBeeps(0.15f));
    }
    // The frame number in the text lets a test check when the call ran, not just that it ran.
    void Beep() { log.push_back("beep " + std::to_string(engine().time().frameCount)); }
};

// A running scene with one object carrying a Stepper.
struct World {
    World() {
        engine::log::SetQuiet(true);
        // The problem list outlives a World, so entries left by an earlier test would upset the
        // count in FailingStepIsLoggedAndTheFrameGoesOn.
        engine::log::ClearProblems();
        auto scene = std::make_unique<engine::Scene>("S");
        // These plain pointers stay valid when the scene is handed over: moving the unique_ptr
        // does not move the Scene it owns. They do not keep the object alive once it is destroyed.
        object = &scene->CreateObject("O");
        stepper = &object->AddComponent<Stepper>();
        engine.StartScene(std::move(scene));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.1f);
    }
    engine::Engine engine;
    engine::SceneObject* object;
    Stepper* stepper;
};

// GoogleTest builds a new fixture for each test, so each one starts at frame 0 with an empty
// Stepper log.
class Routines : public ::testing::Test, public World {};

TEST_F(Routines, FirstStepRunsInlineAndNestedWaitsResumeInOrder) {
    stepper->StartRoutine(stepper->Outer());
    EXPECT_EQ(stepper->log, (Strings{"outer 1", "inner 1"}));
    // One frame ends Inner's wait, resumes Outer and begins the 0.5 s wait at 0.1 s, so "outer 3"
    // is due at 0.6 s, in frame 6.
    Frames(1);
    EXPECT_EQ(stepper->log, (Strings{"outer 1", "inner 1", "inner 2", "outer 2"}));
    Frames(4);  // 0.4 s of the 0.5 s wait
    EXPECT_EQ(stepper->log.size(), 4u);
    Frames(1);
    EXPECT_EQ(stepper->log.back(), "outer 3");
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(Routines, InnerRoutineThatEndsInItsFirstStepContinuesTheOuterAtOnce) {
    stepper->StartRoutine(stepper->WithImmediateInner());
    EXPECT_EQ(stepper->log, (Strings{"immediate", "after immediate"}));
    Frames(1);
    EXPECT_EQ(stepper->log.back(), "next frame");
}

// A plain TEST, as each way of stopping gets its own World inside the loop.
TEST(RoutineStops, StoppingEndsWithoutFurtherSteps) {
    const std::vector<std::pair<std::string, std::function<void(World&)>>> stops = {
        {"by handle", [](World& w) { w.stepper->StopRoutine(w.stepper->handle); }},
        {"all of the component", [](World& w) { w.stepper->StopAllRoutines(); }},
        {"deactivating the object", [](World& w) { w.object->SetActive(false); }},
        {"destroying the object", [](World& w) { w.engine.Destroy(*w.object); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        World w;
        // Turns false once the object is destroyed. The raw pointers in World cannot tell, so they
        // are used after the next frame only behind this check.
        engine::Ref<engine::SceneObject> object(w.object);
        w.stepper->handle = w.stepper->StartRoutine(w.stepper->Forever());
        w.Frames(1);
        stop(w);
        // Read before the next frame, because in the destroying case the Stepper may be gone after
        // it.
        const size_t before = w.stepper->log.size();
        w.Frames(1);
        if (object) {
            EXPECT_EQ(w.stepper->log.size(), before);
            // Matters most for the deactivated object: becoming active again must not resume its
            // old routine.
            w.object->SetActive(true);
            w.Frames(2);
            EXPECT_EQ(w.stepper->log.size(), before) << "a stopped routine does not come back";
        }
        EXPECT_EQ(w.engine.scheduler().routineCount(), 0u);
    }
}

TEST_F(Routines, RoutineStoppingItselfRunsNoFurther) {
    stepper->handle = stepper->StartRoutine(stepper->StopsItself());
    Frames(3);
    // The stop takes effect at the next co_await, so "stopping" is logged but the step after it
    // never runs.
    EXPECT_EQ(stepper->log, (Strings{"before", "stopping"}));
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(Routines, FailingStepIsLoggedAndTheFrameGoesOn) {
    stepper->StartRoutine(stepper->Throws());
    stepper->StartRoutine(stepper->Forever());
    Frames(2);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("routine failed"), std::string::npos);
    // Forever logs "tick 0" at the start and one tick per frame. Had the exception in frame 1 cost
    // it a step, the last entry would be "tick 1".
    EXPECT_EQ(stepper->log.back(), "tick 2");
}

TEST_F(Routines, DelayedAndRepeatedCallsFollowGameTimeAndCanBeCancelled) {
    // Due at 0.25 s: frames 1 and 2 reach 0.1 and 0.2 s, and frame 3 is the first one past it.
    stepper->Invoke(&Stepper::Beep, 0.25f);
    EXPECT_TRUE(stepper->IsInvoking(&Stepper::Beep));
    Frames(2);
    EXPECT_TRUE(stepper->log.empty());
    Frames(1);
    EXPECT_EQ(stepper->log, (Strings{"beep 3"}));
    EXPECT_FALSE(stepper->IsInvoking(&Stepper::Beep));

    stepper->log.clear();
    // Counted from 0.3 s, the first call is due at 0.4 s and the next ones 0.2 s apart, which
    // gives frames 4, 6 and 8.
    stepper->InvokeRepeating(&Stepper::Beep, 0.1f, 0.2f);
    Frames(5);
    EXPECT_EQ(stepper->log, (Strings{"beep 4", "beep 6", "beep 8"}));
    stepper->CancelInvoke(&Stepper::Beep);
    // Without the cancel, frames 10 and 12 would beep again.
    Frames(5);
    EXPECT_EQ(stepper->log.size(), 3u);
}

// Frames with nothing due skip the scheduler's passes: whatever is started or scheduled meanwhile, between
// frames or from a step, still runs when its wait is over.
TEST_F(Routines, WaitsStartedWhileNothingIsDueEndOnTime) {
    stepper->StartRoutine(stepper->WaitsThenBeeps(1.05f));
    Frames(3);
    stepper->StartRoutine(stepper->Forever());
    Frames(2);
    EXPECT_EQ(stepper->log, (Strings{"tick 0", "tick 1", "tick 2"}));
    // Also ends the first long wait, which would otherwise beep in frame 11 and show up in the
    // final comparison.
    stepper->StopAllRoutines();
    stepper->log.clear();

    // Begins at 0.5 s, so it is due at 1.55 s, in frame 16. The Invoke made at 0.7 s and the wait
    // started at 0.8 s are both due at 0.95 s, in frame 10.
    stepper->StartRoutine(stepper->WaitsThenBeeps(1.05f));
    Frames(2);
    stepper->StartRoutine(stepper->StartsAnother());  // its second step, at frame 8, waits 0.15 s more
    stepper->Invoke(&Stepper::Beep, 0.25f);
    Frames(10);
    EXPECT_EQ(stepper->log, (Strings{"beep 10", "beep 10", "beep 16"}));
}

TEST_F(Routines, TimeScaleSlowsGameTimeButNotUnscaledTime) {
    engine.time().timeScale = 0.5f;
    // At half speed a 0.1 s step adds 0.05 s of game time, so the delay takes two frames while
    // unscaled time reaches 0.2 s.
    stepper->Invoke(&Stepper::Beep, 0.1f);
    Frames(1);
    EXPECT_TRUE(stepper->log.empty());
    Frames(1);
    EXPECT_EQ(stepper->log.size(), 1u);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);
    EXPECT_NEAR(engine.time().unscaledTime, 0.2, 1e-6);
}

}  // namespace
