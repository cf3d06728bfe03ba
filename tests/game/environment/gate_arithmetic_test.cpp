/*
 * Checks the arithmetic of a gate that changes the ball's strength, and the label it shows. A
 * table gives the operation, the strength before, the maximum and the gate's value, and each
 * result must lie between 0 and the maximum.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/environment/ball_trigger_modificator.h"

namespace {

using Client::Ball::BallTriggerModificator;
using Method = BallTriggerModificator::Method;

struct GateCase {
    Method method;
    int32_t current, max, value, expected;
};

// GoogleTest prints a failing case through this operator, for example "+25 on 30 of 100", instead
// of raw bytes.
std::ostream& operator<<(std::ostream& o, const GateCase& c) {
    return o << BallTriggerModificator::LabelText(c.method, c.value) << " on " << c.current << " of "
             << c.max;
}

// Division drops the fraction, so 30 / 4 is 7, and dividing by zero gives 0. A negative value on a
// plus gate changes nothing: 30 stays 30.
const GateCase kCases[] = {
    {Method::Plus, 30, 100, 25, 55},
    {Method::Plus, 90, 100, 25, 100},
    {Method::Plus, 30, 100, -5, 30},
    {Method::Minus, 30, 100, 40, 0},
    {Method::Minus, 30, 100, 0, 30},
    {Method::Minus, 2, 100, 3, 0},
    {Method::Division, 30, 100, 4, 7},
    {Method::Division, 30, 100, 0, 0},
    {Method::Division, 30, 100, -4, 0},                       // -7, clamped
    {Method::Division, INT32_MIN, INT32_MAX, -1, INT32_MAX},  // no 32-bit quotient: clamped, not undefined
    {Method::Multiplication, 30, 100, 4, 100},
    {Method::Multiplication, 30, 100, -2, 0},
    {Method::Multiplication, 70000, INT32_MAX, 70000, INT32_MAX},  // the product overflows 32 bits
    {Method::Multiplication, 30, 100, 0, 0},
};

class GateArithmetic : public ::testing::TestWithParam<GateCase> {};

TEST_P(GateArithmetic, GivesTheNewStrengthWithinTheBound) {
    const GateCase& c = GetParam();
    EXPECT_EQ(BallTriggerModificator::Apply(c.method, c.current, c.max, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GateArithmetic, ::testing::ValuesIn(kCases));

TEST(GateLabels, ShowTheOperationAndItsValue) {
    EXPECT_EQ(BallTriggerModificator::LabelText(Method::Plus, 5), "+5");
    EXPECT_EQ(BallTriggerModificator::LabelText(Method::Minus, 3), "-3");
    EXPECT_EQ(BallTriggerModificator::LabelText(Method::Division, 2), "/2");
    // The sign of the value follows the operator unchanged.
    EXPECT_EQ(BallTriggerModificator::LabelText(Method::Multiplication, -2), "*-2");
}

}  // namespace
