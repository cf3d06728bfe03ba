// The autopilot's rules: when it taps a meter, which lane it takes through a row of gates, when it hops.
#include <gtest/gtest.h>

#include "game/autoplay/plans.h"

namespace {

using namespace Client::Autoplay;
using Method = Client::Ball::BallTriggerModificator::Method;

TEST(AutopilotMeter, TheNextAngleGoesOnTheWayTheArrowMovesAndBouncesAtTheEnds) {
    EXPECT_FLOAT_EQ(NextAngle({.angle = 10, .previousAngle = 8, .angleMin = -60, .angleMax = 60}), 12);
    EXPECT_FLOAT_EQ(NextAngle({.angle = -10, .previousAngle = -8, .angleMin = -60, .angleMax = 60}), -12);
    EXPECT_FLOAT_EQ(NextAngle({.angle = 59, .previousAngle = 57, .angleMin = -60, .angleMax = 60}), 59);
    EXPECT_FLOAT_EQ(NextAngle({.angle = -59, .previousAngle = -57, .angleMin = -60, .angleMax = 60}), -59);
}

TEST(AutopilotMeter, ItTapsOnlyWhenTheNextFrameLandsWithinHalfAStepOfTheAim) {
    const auto at = [](float angle, float previous) {
        return MeterReading{.angle = angle, .previousAngle = previous, .angleMin = -60, .angleMax = 60};
    };
    EXPECT_TRUE(ShouldTap(at(-2, -4), 0));   // the next frame shows 0
    EXPECT_TRUE(ShouldTap(at(-1, -3), 0));   // 1: half a step off
    EXPECT_FALSE(ShouldTap(at(-4, -6), 0));  // -2: a frame too early
    EXPECT_FALSE(ShouldTap(at(0, -2), 0));   // 2: it would be late
    EXPECT_TRUE(ShouldTap(at(2, 4), 0)) << "on the way back too";
    EXPECT_FALSE(ShouldTap(at(0, 0), 0)) << "a meter that does not move gives nothing to time";
    EXPECT_FALSE(ShouldTap(at(-60, 40), 0)) << "a meter shown again jumps to its start: no tap on the jump";
}

TEST(AutopilotMeter, TheBestZoneIsTheHighestValueAndTheFirstOfEquals) {
    EXPECT_EQ(BestZone({10, 25, 45, 25, 10}), 2);
    EXPECT_EQ(BestZone({0.5f, 1.5f, 1.5f}), 1);
    EXPECT_EQ(BestZone({}), 0);
}

struct LaneCase {
    const char* name;
    std::vector<GateView> row;
    int32_t strength;
    float preferred;
    float expectedX;
};

class AutopilotLane : public ::testing::TestWithParam<LaneCase> {};

TEST_P(AutopilotLane, TakesTheStrongestWayThroughTheRow) {
    const LaneCase& c = GetParam();
    EXPECT_NEAR(ChooseLane(c.row, c.strength, 100, 1.1f, c.preferred), c.expectedX, 0.06f);
}

const GateView kPlus10Left{.x = -0.6f, .halfWidth = 0.5f, .method = Method::Plus, .value = 10};
const GateView kTimes2Right{.x = 0.6f, .halfWidth = 0.5f, .method = Method::Multiplication, .value = 2};
const GateView kMinus20Left{.x = -0.8f, .halfWidth = 0.3f, .method = Method::Minus, .value = 20};
const GateView kDivide2Right{.x = 0.8f, .halfWidth = 0.3f, .method = Method::Division, .value = 2};
const GateView kMinus5Wide{.x = 0, .halfWidth = 1.5f, .method = Method::Minus, .value = 5};

INSTANTIATE_TEST_SUITE_P(
    Table, AutopilotLane,
    ::testing::Values(
        // Strength 30: times two gives 60, plus ten 40; a quarter unit inside the gate's near edge.
        LaneCase{"MultiplyBeatsAddWhenStrong", {kPlus10Left, kTimes2Right}, 30, -0.6f, 0.35f},
        // Strength 5: plus ten gives 15, times two 10.
        LaneCase{"AddBeatsMultiplyWhenWeak", {kPlus10Left, kTimes2Right}, 5, 0.6f, -0.35f},
        // Both gates lower the strength and leave a gap between them; of the gap, the point nearest the coin.
        LaneCase{"TheGapBetweenTwoBadGates", {kMinus20Left, kDivide2Right}, 50, 0.05f, 0.05f},
        // Minus twenty leaves 30 of 50, divide by two 25: the lesser harm when there is no way round.
        LaneCase{"TheLesserHarm",
                 {GateView{.x = -0.55f, .halfWidth = 0.56f, .method = Method::Minus, .value = 20},
                  GateView{.x = 0.55f, .halfWidth = 0.56f, .method = Method::Division, .value = 2}},
                 50, 0.6f, -0.3f},
        // A gate over the whole width cannot be avoided: the lane goes where the coin is.
        LaneCase{"AFullWidthGateLeavesTheCoin", {kMinus5Wide}, 40, 0.8f, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutopilotLane, TheStrengthThroughARowAppliesEveryGateThatCoversTheLane) {
    EXPECT_EQ(StrengthThrough({kPlus10Left, kTimes2Right}, -0.6f, 30, 100), 40);
    EXPECT_EQ(StrengthThrough({kPlus10Left, kTimes2Right}, 0.6f, 30, 100), 60);
    EXPECT_EQ(StrengthThrough({kPlus10Left, kTimes2Right}, 0, 30, 100), 30);
    EXPECT_EQ(StrengthThrough({kMinus20Left, kDivide2Right}, 0, 50, 100), 50) << "between the gates";
    EXPECT_EQ(StrengthThrough({kTimes2Right}, 0.6f, 70, 100), 100) << "the ball's strength is bounded";
}

TEST(AutopilotLane, ARowIsPlannedForUntilTheWholeBallIsPastIt) {
    struct Case {
        float ballZ;
        bool ahead;
    };
    // A row at z 10, 0.15 deep either side, and a ball of radius 0.5: its back clears the row at 10.65.
    for (const Case c :
         {Case{9.0f, true}, Case{10.0f, true}, Case{10.6f, true}, Case{10.7f, false}, Case{12.0f, false}})
        EXPECT_EQ(RowAhead(10, 0.15f, c.ballZ, 0.5f), c.ahead) << "ball at " << c.ballZ;
}

TEST(AutopilotHop, OnlyWhileTheBossFliesForwardComingDownShortOfTheLastRange) {
    EXPECT_TRUE(ShouldHop(8, -3, 50, 160));
    EXPECT_FALSE(ShouldHop(8, 3, 50, 160)) << "still rising";
    EXPECT_FALSE(ShouldHop(0.5f, -3, 50, 160)) << "hardly moving forward: a hop lands him where he is";
    EXPECT_FALSE(ShouldHop(-4, -3, 50, 160)) << "bouncing back";
    EXPECT_FALSE(ShouldHop(8, -3, 165, 160)) << "past the last range";
}

}  // namespace
