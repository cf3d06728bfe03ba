/*
 * Checks the ease curves and the throw formulas against numbers worked out by hand, calling the
 * static functions directly without an engine or scene. EaseFunction takes a normalised time and
 * does not clamp, so a tween that must stay between its ends has to clamp the result itself. The
 * trajectory functions take their time in seconds, from 0 to the duration.
 */
#include <gtest/gtest.h>

#include "framework/motion/ballistics_extension.h"
#include "framework/motion/tweener.h"

namespace {

using Kestrum::BallisticsExtension;
using Kestrum::Tweener;
using E = Tweener::EaseMethod;

TEST(EaseTest, CurvesAreUnclampedPastTheirEnds) {
    struct Case {
        E method;
        float value;
        float expected;
    };
    // Past its middle InOutQuad is 1 - 2(1 - t)^2, which turns back after t = 1: 0.98 at 1.1, 0.5
    // at 1.5 and -1 at 2. A number outside the enum, here 7, returns the value unchanged, as
    // Linear does.
    const Case cases[] = {
        {E::Linear, 0.3f, 0.3f},         {E::Linear, 1.7f, 1.7f},    {E::InQuad, 0.5f, 0.25f},
        {E::InQuad, 1.1f, 1.21f},        {E::OutQuad, 0.5f, 0.75f},  {E::OutQuad, 1.1f, 0.99f},
        {E::InOutQuad, 0.25f, 0.125f},   {E::InOutQuad, 0.5f, 0.5f}, {E::InOutQuad, 0.75f, 0.875f},
        {E::InOutQuad, 1.1f, 0.98f},     {E::InOutQuad, 1.5f, 0.5f}, {E::InOutQuad, 2, -1},
        {static_cast<E>(7), 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " at " << c.value);
        EXPECT_NEAR(Tweener::EaseFunction(c.method, c.value), c.expected, 1e-5f);
    }
}

TEST(EaseTest, MethodNumbersAreFixed) {
    EXPECT_EQ(static_cast<int>(E::Linear), 0);
    EXPECT_EQ(static_cast<int>(E::InOutQuad), 1);
    EXPECT_EQ(static_cast<int>(E::OutQuad), 2);
    EXPECT_EQ(static_cast<int>(E::InQuad), 3);
}

TEST(BallisticsTest, TheThrowStartsAndEndsOnItsPoints) {
    const glm::vec3 from(1, 2, 3), to(4, -1, 9), gravity(0, -9.81f, 0);
    const float duration = 1.3f;
    // Both functions need the same signature, or their pointers could not share this list.
    for (auto lerp : {&BallisticsExtension::LerpTrajectory, &Tweener::LerpTrajectory}) {
        EXPECT_LT(glm::distance(lerp(from, to, gravity, duration, 0), from), 1e-5f);
        EXPECT_LT(glm::distance(lerp(from, to, gravity, duration, duration), to), 1e-5f);
    }
    // The launch velocity carries the body there: its vertical speed is zero at the apex of a level throw.
    const glm::vec3 v = BallisticsExtension::GetVelocity({0, 0, 0}, {10, 0, 0}, gravity, 2);
    // 10 units in 2 s need 5 per second sideways; the upward launch speed of 9.81 is used up by
    // gravity after 1 s, half the flight.
    EXPECT_NEAR(v.x, 5, 1e-5f);
    EXPECT_NEAR(v.y + gravity.y * 1, 0, 1e-5f);
    EXPECT_EQ(BallisticsExtension::GetVelocity(from, to, glm::vec3(0), 2), (to - from) / 2.f);
}

}  // namespace
