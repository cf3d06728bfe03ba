/*
 * Drives BounceAnimation and RotateAnimation on a headless engine and checks the rotation, speed,
 * scale or phase they reach after a known number of frames. Each test sets the component's fields
 * directly, advances time with Step and compares with a value worked out from speed and elapsed
 * time. A speed tween makes its first step inside the SpeedTween call, so the expected step counts
 * include the call itself.
 */
#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "engine/core/math.h"
#include "framework/motion/bounce_animation.h"
#include "framework/motion/rotate_animation.h"

namespace {

using Client::Animations::BounceAnimation;
using Client::Animations::RotateAnimation;
using E = Kestrum::Tweener::EaseMethod;

class AnimationTest : public test::SceneFixture {
protected:
    engine::SceneObject& object = Create("Decoration");
};

// Angle of a rotation in degrees.
float Degrees(const glm::quat& q) {
    return glm::degrees(glm::angle(q));
}

TEST_F(AnimationTest, RotateSpinsAboutItsOwnAxes) {
    // The tilt takes the object's y axis off the world's: a spin about the world's y would show up
    // in delta as a turn about z, and the axis check below would fail.
    object.transform().SetLocalRotation(engine::EulerDegrees({90, 0, 0}));
    auto& spin = object.AddComponent<RotateAnimation>();
    spin._speed = {0, 30, 0};
    Start();
    const glm::quat before = object.transform().localRotation();
    Step(60);
    const glm::quat delta = glm::inverse(before) * object.transform().localRotation();
    EXPECT_NEAR(Degrees(delta), 30, 0.01f);
    // About the object's own up axis, not the world's.
    const glm::vec3 axis = glm::axis(delta);
    EXPECT_NEAR(std::abs(axis.y), 1, 1e-3f);

    spin._speed = glm::vec3(0);
    const glm::quat still = object.transform().localRotation();
    Step(10);
    EXPECT_EQ(object.transform().localRotation(), still);
}

TEST_F(AnimationTest, RotateTurnsFiveHundredDegreesPerSecond) {
    object.AddComponent<RotateAnimation>()._speed = {0, 500, 0};
    Start();
    Step();
    EXPECT_NEAR(Degrees(object.transform().localRotation()), 500 * kFrame, 1e-3f);
}

TEST_F(AnimationTest, SpeedTweenEasesToAlmostTheTargetAndStops) {
    auto& spin = object.AddComponent<RotateAnimation>();
    Start();
    Step();
    spin.SpeedTween({0, 500, 0}, 2, E::OutQuad);
    // The last write comes on the first step whose normalised time passes 1.
    int steps = 1;
    // Adds 1/120 in float until the sum passes 1, which takes about 121 steps. At 121/120 OutQuad
    // gives 1 - (1/120)^2, so the speed ends near 499.97 instead of 500.
    for (float time = kFrame / 2; time <= 1; time += kFrame / 2) ++steps;
    const float lastTime = steps * kFrame / 2;
    // The call has already made one step, so the last write falls inside this run and the
    // remaining steps show that the speed then stays put.
    Step(steps + 5);
    EXPECT_NEAR(spin._speed.y, 500 * engine::Clamp01(Kestrum::Tweener::EaseFunction(E::OutQuad, lastTime)),
                0.01f);
    EXPECT_LT(spin._speed.y, 500);
    EXPECT_GT(spin._speed.y, 499.9f);
}

TEST_F(AnimationTest, ASecondSpeedTweenReplacesTheFirstFromTheSpeedReached) {
    auto& spin = object.AddComponent<RotateAnimation>();
    Start();
    Step();
    spin.SpeedTween({0, 500, 0}, 2, E::Linear);
    Step(29);
    const float reached = spin._speed.y;
    // One step in the call and 29 here make 30 of the tween's 120 frames: 500 * 30 / 120 = 125.
    EXPECT_NEAR(reached, 500 * 30 * kFrame / 2, 0.01f);
    spin.SpeedTween({0, 0, 0}, 1, E::Linear);
    // The new tween writes at once and starts from the speed reached: 125 * 59 / 60 is about
    // 122.9.
    EXPECT_NEAR(spin._speed.y, reached * (1 - kFrame), 0.01f);
    // The first tween had about 90 steps left, so 120 steps outlast both; had it kept running, it
    // would have pulled the speed back up towards 500.
    Step(120);
    EXPECT_EQ(spin._speed.y, 0);
}

TEST_F(AnimationTest, BouncePulsesBetweenItsSizes) {
    struct Case {
        const char* what;
        glm::vec3 minScale, maxScale;
        float speed;
        int frames;
        glm::vec3 expected;
    };
    const glm::vec3 small(1, 1, 1), big(2, 3, 4);
    // The phase is speed times elapsed time and its sine picks the size. A speed of pi/2 * 60 over
    // one frame of 1/60 s gives pi/2, sine 1 and the larger size; 3 pi/2 gives -1 and the smaller.
    // Speed 0 leaves the phase at 0, halfway at (1.5, 2, 2.5).
    const Case cases[] = {
        {"defaults hold one", glm::vec3(1), glm::vec3(1), 1, 17, glm::vec3(1)},
        {"equal sizes hold", big, big, 3, 17, big},
        {"no speed stays midway", small, big, 0, 17, (small + big) / 2.f},
        {"quarter period is the top", small, big, 1.5707964f * 60, 1, big},
        {"three quarters is the bottom", small, big, 4.712389f * 60, 1, small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and component for each case make the phase start from zero again.
        engine::Engine engine;
        auto scene = std::make_unique<engine::Scene>("bounce");
        auto& pulse = scene->CreateObject("Pulse").AddComponent<BounceAnimation>();
        pulse._minScale = c.minScale;
        pulse._maxScale = c.maxScale;
        pulse._speed = c.speed;
        engine.StartScene(std::move(scene));
        for (int i = 0; i < c.frames; ++i) engine.Step(kFrame);
        const glm::vec3 scale = pulse.transform().localScale();
        EXPECT_LT(glm::distance(scale, c.expected), 1e-4f);
    }
}

TEST_F(AnimationTest, BouncePhaseWrapsAndSurvivesDeactivation) {
    auto& pulse = object.AddComponent<BounceAnimation>();
    pulse._speed = 1;
    Start();
    Step(1, 20);  // longer than three periods
    EXPECT_NEAR(pulse.phase(), std::fmod(20.f, BounceAnimation::_timeRound), 1e-4f);
    pulse._speed = -1;
    Step(1, 40);
    EXPECT_LE(pulse.phase(), 0);
    // fmod keeps the sign of its dividend, so a phase running backwards stays between minus one
    // period and zero and is not lifted into the positive range.
    EXPECT_GT(pulse.phase(), -BounceAnimation::_timeRound);
    const float kept = pulse.phase();
    object.SetActive(false);
    Step(5);
    EXPECT_EQ(pulse.phase(), kept);
    object.SetActive(true);
    Step();
    // One frame on from the kept phase: the five inactive frames are not caught up.
    EXPECT_NEAR(pulse.phase(), std::fmod(kept - kFrame, BounceAnimation::_timeRound), 1e-5f);
}

}  // namespace
