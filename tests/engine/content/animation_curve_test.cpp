#include <gtest/gtest.h>

#include "engine/content/animation_curve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

struct CurvePoint {
    float time;
    float expected;
};

// Two keys: (0, 0) leaving with slope 1 and (2, 4) arriving with slope 3. With span 2 and s = t / 2:
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2;
// v = 0*h00 + 2*1*h10 + 4*h01 + 2*3*h11.
// t = 0.5 (s = 0.25): h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 -> 0.28125 + 0.625 - 0.28125 = 0.625
// t = 1   (s = 0.5):  h10 = 0.125,    h01 = 0.5,     h11 = -0.125    -> 0.25 + 2 - 0.75 = 1.5
// t = 1.5 (s = 0.75): h10 = 0.046875, h01 = 0.84375, h11 = -0.140625 -> 0.09375 + 3.375 - 0.84375 = 2.625
class TwoKeyCurve : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(TwoKeyCurve, EvaluatesTheHermiteSegmentAndHoldsTheEnds) {
    const AnimationCurve curve({Keyframe{0, 0, 0, 1}, Keyframe{2, 4, 3, 0}});
    EXPECT_NEAR(curve.Evaluate(GetParam().time), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoKeyCurve,
                         ::testing::Values(CurvePoint{-1, 0}, CurvePoint{0, 0}, CurvePoint{0.5f, 0.625f},
                                           CurvePoint{1, 1.5f}, CurvePoint{1.5f, 2.625f}, CurvePoint{2, 4},
                                           CurvePoint{10, 4}));

TEST(AnimationCurve, PicksTheSegmentAroundTheTime) {
    // Flat tangents: the middle of each segment is the mean of its two values.
    const AnimationCurve curve({Keyframe{0, 1, 0, 0}, Keyframe{1, 3, 0, 0}, Keyframe{3, -1, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 2, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1), 3, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(2), 1, 1e-6f);
    // s = 0.25 in the second segment: h00 = 0.84375, h01 = 0.15625 -> 3 * 0.84375 - 0.15625 = 2.375
    EXPECT_NEAR(curve.Evaluate(1.5f), 2.375f, 1e-5f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurvesAreConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    const AnimationCurve one({Keyframe{1, 7, 5, 5}});
    EXPECT_EQ(one.Evaluate(-3), 7);
    EXPECT_EQ(one.Evaluate(1), 7);
    EXPECT_EQ(one.Evaluate(9), 7);
}

TEST(AnimationCurve, KeysOutOfOrderAreRefused) {
    EXPECT_THROW(AnimationCurve({Keyframe{1, 0}, Keyframe{0.5f, 1}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({Keyframe{1, 0}, Keyframe{1, 1}}), std::invalid_argument);
}

}  // namespace
