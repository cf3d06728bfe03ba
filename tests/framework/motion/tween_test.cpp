/*
 * Runs Tweener's routines frame by frame on a headless engine and checks where the moved object
 * ends and in which frame the callback comes. StartRoutine makes a routine's first step at once,
 * using the frame time of the latest engine step, so that time must be set beforehand and the call
 * counts as one step. Most expectations follow from one rule: the last write uses the first
 * normalised time past 1, eased and then clamped, so a curve that turns back after its end stops
 * short of the target. Done records the frame of each callback in doneFrames, which the loops wait
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "../scene_fixture.h"
#include "framework/motion/tweener.h"

namespace {

using Kestrum::Tweener;
using E = Tweener::EaseMethod;

// A mover object and a runner to start tweens on; `frame` counts steps, to see when things happen.
class TweenTest : public test::SceneFixture {
protected:
    // Both objects must be created before Start, which hands the pending scene to the engine.
    TweenTest() : mover(Create("Mover")), runner(Create("Runner").AddComponent<test::Runner>()) {
        Start();
        Step();  // sets the frame time that the first step of a tween reads
    }
    // The callback captures the fixture and appends, so a second call would show up as a second
    // entry.
    Tweener::Callback Done() {
        return [this] { doneFrames.push_back(engine_.time().frameCount); };
    }
    // Steps until the callback came or `limit` frames passed; returns the frames stepped.
    int RunToEnd(int limit = 600, float dt = kFrame) {
        // Returns 0 without stepping if doneFrames already holds an entry, so clear it before
        // waiting for another tween in the same test. The limit keeps a tween that does not finish
        // from hanging the test.
        int frames = 0;
        while (doneFrames.empty() && frames < limit) {
            Step(1, dt);
            ++frames;
        }
        return frames;
    }

    engine::SceneObject& mover;
    test::Runner& runner;
    std::vector<uint64_t> doneFrames;
};

TEST_F(TweenTest, MoveToPointEndsOnTheCurvesValueAtTheLastStep) {
    struct Case {
        E method;
        bool exact;
    };
    // Past 1, Linear and InQuad give more than 1 and are clamped to exactly 1, while OutQuad and
    // InOutQuad have already turned back below 1.
    for (const Case c :
         {Case{E::Linear, true}, Case{E::InQuad, true}, Case{E::OutQuad, false}, Case{E::InOutQuad, false}}) {
        SCOPED_TRACE(static_cast<int>(c.method));
        mover.transform().SetPosition({0, 0, 0});
        doneFrames.clear();
        Tweener::TransformPosition position(mover.transform());
        const glm::vec3 point(0, 0, 10);
        // 0.34 s at 1/60 s: the normalised time first passes 1 on the 21st step, at about 1.03.
        runner.StartRoutine(Tweener::MoveToPoint(position, point, 0.34f, c.method, Done()));
        // The first step was written inside StartRoutine, so `last` starts from its result and the
        // loop notes only the later writes.
        uint64_t lastWrite = 0;
        glm::vec3 last = mover.transform().position();
        while (doneFrames.empty()) {
            Step();
            if (mover.transform().position() != last) lastWrite = engine_.time().frameCount;
            last = mover.transform().position();
        }
        const float finalTime = 21 * kFrame / 0.34f;  // the first time past 1
        // 21 / 60 / 0.34 is about 1.029. OutQuad gives 1 - 0.029^2, so z ends near 9.991;
        // InOutQuad loses twice as much and ends near 9.983.
        EXPECT_NEAR(last.z, 10 * engine::Clamp01(Tweener::EaseFunction(c.method, finalTime)), 1e-4f);
        if (c.exact) {
            EXPECT_EQ(last, point);
        } else {
            EXPECT_LT(last.z, 10);
        }
        // The tween waits one more frame after its last write before it calls back, unlike
        // GravityTween below.
        EXPECT_EQ(doneFrames[0], lastWrite + 1);
    }
}

TEST_F(TweenTest, OneLongStepCanLeaveAnInOutQuadTweenShortOrBackAtItsStart) {
    struct Case {
        float timeAfterFirstStep;
        float fractionOfTheWay;
    };
    // The duration is one frame divided by the wanted time, so the first step lands exactly there.
    // At 1.8 the curve gives 1 - 2 * 0.8^2 = -0.28, which is clamped to 0 and leaves the scale at
    // its start of 1.
    for (const Case c : {Case{1.1f, 0.98f}, Case{1.5f, 0.5f}, Case{1.8f, 0}}) {
        SCOPED_TRACE(c.timeAfterFirstStep);
        mover.transform().SetLocalScale(glm::vec3(1));
        doneFrames.clear();
        runner.StartRoutine(
            Tweener::ScaleTo(mover.transform(), glm::vec3(3), kFrame / c.timeAfterFirstStep, Done()));
        EXPECT_NEAR(mover.transform().localScale().x, 1 + 2 * c.fractionOfTheWay, 1e-4f);
        EXPECT_TRUE(doneFrames.empty());
        // The next step only calls back; it does not correct the scale to the target, as the
        // repeated check shows.
        Step();
        EXPECT_EQ(doneFrames.size(), 1u);
        EXPECT_NEAR(mover.transform().localScale().x, 1 + 2 * c.fractionOfTheWay, 1e-4f);
    }
}

TEST_F(TweenTest, NormalisedTweensWriteOnTheirFirstStep) {
    const float duration = 0.5f;
    const float k = Tweener::EaseFunction(E::InOutQuad, kFrame / duration);
    mover.transform().SetPosition({0, 0, 0});
    runner.StartRoutine(Tweener::JumpToPointTween(mover.transform(), {10, 0, 0}, 2, duration));
    // The way along the ground is eased, but the height follows the sine of the plain time: at
    // 1/30 of the duration x is about 0.022 while y is already about 0.21.
    EXPECT_NEAR(mover.transform().position().x, 10 * k, 1e-5f);
    EXPECT_NEAR(mover.transform().position().y, std::sin(3.14159265f * kFrame / duration) * 2, 1e-5f);
}

TEST_F(TweenTest, WithNoFrameTimeNormalisedTweensStandStill) {
    mover.transform().SetLocalScale(glm::vec3(1));
    // The fixture's step left a frame time of 1/60 s; without this step of length zero the tween
    // would move inside StartRoutine.
    Step(1, 0);
    runner.StartRoutine(Tweener::ScaleTo(mover.transform(), glm::vec3(5), 1, Done()));
    // The normalised time stays at 0 however many frames pass, so neither the scale nor the
    // callback can come.
    Step(30, 0);
    EXPECT_EQ(mover.transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(doneFrames.empty());
}

TEST_F(TweenTest, JumpsFollowAMovingTargetAndPeakMidway) {
    engine::SceneObject& target = Create("Target");
    target.transform().SetPosition({10, 0, 0});
    target.transform().SetLocalScale(glm::vec3(2));
    mover.transform().SetPosition({0, 0, 0});
    // About 30 frames; the target moves on every frame.
    runner.StartRoutine(
        Tweener::JumpToTransformTween(mover.transform(), target.transform(), {0, 0, 1}, 3, 0.49f, Done()));
    float highest = 0;
    while (doneFrames.empty()) {
        // Moved before the step, so that the tween reads the new position in the same frame.
        target.transform().Translate({0.1f, 0, 0});
        Step();
        highest = std::max(highest, mover.transform().position().y);
    }
    // The peak falls between frames: 15 / 60 / 0.49 is about 0.51, where the height is about
    // 2.998, hence the tolerance.
    EXPECT_NEAR(highest, 3, 0.01f);
    // Ends a little short of the target point: the offset is scaled by the target (2 units along z).
    const glm::vec3 end = mover.transform().position();
    EXPECT_NEAR(end.z, 2 * Tweener::EaseFunction(E::InOutQuad, 30 * kFrame / 0.49f), 1e-3f);
    // The target began at x = 10 and has moved on since; a tween that had kept the first position
    // would end just below 10.
    EXPECT_GT(end.x, 10);
    // The last time is about 1.02, where the sine is below zero, so the jump ends slightly under
    // the ground line.
    EXPECT_LT(end.y, 0);
}

TEST_F(TweenTest, MoveToTransformTweenEndsNearAMovedTarget) {
    engine::SceneObject& target = Create("Target");
    runner.StartRoutine(
        Tweener::MoveToTransformTween(mover.transform(), target.transform(), {0, 1, 0}, 0.25f, Done()));
    // The first step has already run towards the old place, so the end can only match if the
    // target is read again on later steps.
    target.transform().SetPosition({0, 0, 8});
    RunToEnd();
    // The last write follows the moved target, at the clamped curve of the first time past 1: a little short.
    float time = 0;
    while (time <= 1) time += kFrame / 0.25f;
    const float k = std::clamp(Tweener::EaseFunction(E::InOutQuad, time), 0.f, 1.f);
    ASSERT_LT(k, 1);
    const glm::vec3 end = mover.transform().position();
    EXPECT_NEAR(glm::distance(end, glm::vec3(0, 1, 8) * k), 0, 1e-4f) << end.x << " " << end.y << " " << end.z;
}

TEST_F(TweenTest, RotationsBlendTowardsTheirTarget) {
    const glm::quat target = engine::EulerDegrees({0, 90, 0});
    engine::SceneObject& child = mover.AddChild("Child");
    // The tilted parent makes the child's world and local rotations differ, so the two tweens
    // cannot pass by writing to the same one.
    mover.transform().SetRotation(engine::EulerDegrees({0, 0, 30}));
    runner.StartRoutine(Tweener::RotateTo(child.transform(), target, 0.2f, Done()));
    RunToEnd();
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.999 allows
    // about 5 degrees of error, room for a curve that ends a little short.
    EXPECT_GT(std::abs(glm::dot(child.transform().rotation(), target)), 0.999f);
    doneFrames.clear();
    runner.StartRoutine(Tweener::LocalRotateTo(child.transform(), target, 0.2f, Done()));
    RunToEnd();
    EXPECT_GT(std::abs(glm::dot(child.transform().localRotation(), target)), 0.999f);
}

TEST_F(TweenTest, BounceAlwaysEndsExactlyOnTheUniformScale) {
    struct Case {
        const char* what;
        float bounceForce;
        float duration;
    };
    for (const Case c :
         {Case{"plain", 0, 0.3f}, Case{"swelling", 0.4f, 0.3f}, Case{"shorter than a frame", 0.4f, 0.01f}}) {
        SCOPED_TRACE(c.what);
        mover.transform().SetLocalScale(glm::vec3(1));
        doneFrames.clear();
        float biggest = 0;
        runner.StartRoutine(
            Tweener::Bounce(mover.transform(), 2, c.bounceForce, c.duration, E::OutQuad, Done()));
        const float firstWrite = mover.transform().localScale().x;
        // The eased value drives both the growth and the swell. For a duration of 0.01 s the time
        // is 1.67 and OutQuad gives 0.556, so the first write is 1 + 0.556 + 0.4 * sin(0.556 pi),
        // about 1.95.
        const float v = Tweener::EaseFunction(E::OutQuad, kFrame / c.duration);
        EXPECT_NEAR(firstWrite, 1 + engine::Clamp01(v) + std::sin(3.14159265f * v) * c.bounceForce, 1e-4f);
        while (doneFrames.empty()) {
            biggest = std::max(biggest, mover.transform().localScale().x);
            Step();
        }
        // Exact equality holds for every case, even the one whose first step overshot its time:
        // the tween sets the final scale itself and does not rely on the curve.
        EXPECT_EQ(mover.transform().localScale(), glm::vec3(2));
        if (c.bounceForce == 0) {
            EXPECT_LE(biggest, 2);
        }
    }
}

TEST_F(TweenTest, GravityTweenCallsBackInTheStepOfItsLastWrite) {
    mover.transform().SetPosition({0, 0, 0});
    uint64_t lastWrite = 0;
    glm::vec3 last = mover.transform().position();
    runner.StartRoutine(Tweener::GravityTween(mover.transform(), {0, 0, 10}, glm::vec3(0), 0.5f, Done()));
    EXPECT_NE(mover.transform().position(), last);  // the first step writes
    while (doneFrames.empty()) {
        Step();
        if (mover.transform().position() != last) lastWrite = engine_.time().frameCount;
        last = mover.transform().position();
    }
    // The callback comes without an extra frame, so a caller that chains another move can start it
    // in the step of the landing.
    EXPECT_EQ(doneFrames[0], lastWrite);
    // A straight line at constant speed, ending just past the target.
    EXPECT_EQ(last.x, 0);
    EXPECT_EQ(last.y, 0);
    // The time is not clamped here: 10 units in 0.5 s are 20 per second, so the last step can
    // overshoot by up to 20 / 60, about 0.33.
    EXPECT_GT(last.z, 10);
    EXPECT_LT(last.z, 10 + 20 * kFrame + 1e-4f);
}

TEST_F(TweenTest, GravityTweenFollowsTheParabola) {
    const glm::vec3 gravity(0, -9.81f, 0);
    mover.transform().SetPosition({0, 0, 0});
    runner.StartRoutine(Tweener::GravityTween(mover.transform(), {6, 0, 0}, gravity, 1, Done()));
    // With the step made by StartRoutine this is frame 30, or 0.5 s: the top of the throw, at x =
    // 3 and y of about 1.23.
    Step(29);
    const glm::vec3 expected = Tweener::LerpTrajectory({0, 0, 0}, {6, 0, 0}, gravity, 1, 30 * kFrame);
    EXPECT_LT(glm::distance(mover.transform().position(), expected), 1e-4f);
}

TEST_F(TweenTest, MoveWithPathVisitsItsPointsOneAtATime) {
    mover.transform().SetPosition({0, 0, 0});
    std::vector<glm::vec3> path{{0, 0, 0.01f}, {0, 0, 1}};
    runner.StartRoutine(Tweener::MoveWithPath(mover.transform(), path, 6, Done()));
    EXPECT_EQ(mover.transform().position(),
              glm::vec3(0, 0, 0.01f));  // near point: reached and passed in one step
    Step();
    // Speed 6 covers 0.1 in a frame. The 0.09 left over from the near point was not carried on, so
    // the second point is approached from 0.01.
    EXPECT_NEAR(mover.transform().position().z, 0.01f + 0.1f, 1e-5f);
    path.push_back({1, 0, 1});  // read afresh: points added during the run are visited
    RunToEnd();
    EXPECT_EQ(mover.transform().position(), glm::vec3(1, 0, 1));
}

TEST_F(TweenTest, MoveWithPathOfNoPointsCallsBackAtOnce) {
    mover.transform().SetPosition({2, 0, 0});
    // The routine reads this vector while it runs, so a path has to outlive its tween.
    std::vector<glm::vec3> path;
    runner.StartRoutine(Tweener::MoveWithPath(mover.transform(), path, 6, Done()));
    // No Step was made: the callback came inside StartRoutine itself.
    EXPECT_EQ(doneFrames.size(), 1u);
    EXPECT_EQ(mover.transform().position(), glm::vec3(2, 0, 0));
}

TEST_F(TweenTest, LocalPositionTweensWorkInTheParentsFrame) {
    engine::SceneObject& child = mover.AddChild("Child");
    mover.transform().SetPosition({100, 0, 0});
    Tweener::TransformLocalPosition position(child.transform());
    runner.StartRoutine(Tweener::MoveToPoint(position, {0, 5, 0}, 0.1f, E::Linear, Done()));
    RunToEnd();
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(0, 5, 0));
    // The parent's offset of 100 still shows in the world position; a tween writing world
    // positions would have brought x to 0.
    EXPECT_NEAR(child.transform().position().x, 100, 1e-4f);
}

TEST_F(TweenTest, DeactivatingTheRunnerEndsTheTweenWithoutItsCallback) {
    runner.StartRoutine(Tweener::ScaleTo(mover.transform(), glm::vec3(4), 0.2f, Done()));
    // The routine belongs to the runner, not to the object it moves: the mover stays active, yet
    // its scale freezes where the first step left it.
    runner.sceneObject().SetActive(false);
    const glm::vec3 reached = mover.transform().localScale();
    Step(30);
    EXPECT_TRUE(doneFrames.empty());
    EXPECT_EQ(mover.transform().localScale(), reached);
}

TEST_F(TweenTest, AnAbsentCallbackEndsSilently) {
    runner.StartRoutine(Tweener::ScaleTo(mover.transform(), glm::vec3(4), 0.05f));
    EXPECT_EQ(engine_.scheduler().routineCount(), 1u);
    // 0.05 s is about three frames, so ten are ample for the routine to end and leave the
    // scheduler.
    Step(10);
    EXPECT_EQ(engine_.scheduler().routineCount(), 0u);
    EXPECT_TRUE(Problems().empty());
}

}  // namespace
