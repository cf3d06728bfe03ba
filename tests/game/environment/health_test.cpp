/*
 * Checks that taking, healing and resetting keep a current value between 0 and its bound. Rows of
 * a table hold a start, one operation and the expected outcome, and a single parameterised test
 * applies them to a copy. Construction is tested apart because it stores its values unclamped, so
 * a value above the bound can exist.
 */
#include <gtest/gtest.h>

#include "game/environment/health.h"

namespace {

using Client::Ball::Health;

struct HealthCase {
    const char* name;
    Health start;
    enum Op { Take, Heal, Reset } op;
    // Take and Heal read a alone; Reset reads a as the new value and b as the new bound.
    int32_t a, b;
    int32_t returned;  // Take only
    int32_t current, max;
};

const HealthCase kCases[] = {
    {"TakeMoreThanIsLeftReturnsWhatWasThere", Health(3, 10), HealthCase::Take, 5, 0, 3, 0, 10},
    {"TakeNothing", Health(3, 10), HealthCase::Take, 0, 0, 0, 3, 10},
    {"TakeANegativeAmount", Health(3, 10), HealthCase::Take, -2, 0, 0, 3, 10},
    {"HealStopsAtTheBound", Health(8, 10), HealthCase::Heal, 7, 0, 0, 10, 10},
    {"HealANegativeAmount", Health(8, 10), HealthCase::Heal, -1, 0, 0, 8, 10},
    {"HealNearTheLargestIntegerDoesNotWrap", Health(INT32_MAX - 1, INT32_MAX), HealthCase::Heal, 5, 0, 0,
     INT32_MAX, INT32_MAX},
    {"ResetClampsToTheNewBound", Health(1, 5), HealthCase::Reset, 15, 12, 0, 12, 12},
    {"ResetClampsBelowToZero", Health(1, 5), HealthCase::Reset, -3, 12, 0, 0, 12},
};

class HealthOperations : public ::testing::TestWithParam<HealthCase> {};

TEST_P(HealthOperations, ChangeTheValueWithinTheBound) {
    const HealthCase& c = GetParam();
    Health h = c.start;
    // Stays 0 for operations that return nothing, so their rows must list 0 as well.
    int32_t returned = 0;
    switch (c.op) {
        case HealthCase::Take:
            returned = h.Take(c.a);
            break;
        case HealthCase::Heal:
            h.Heal(c.a);
            break;
        case HealthCase::Reset:
            h.Reset(c.a, c.b);
            break;
    }
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(h.current(), c.current);
    EXPECT_EQ(h.max(), c.max);
}

// Row names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, HealthOperations, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HealthConstruction, OneValueIsFullTwoAreTakenUnclampedAndABoundOfZeroHasNoFraction) {
    const Health full(5);
    EXPECT_EQ(full.current(), 5);
    EXPECT_TRUE(full.isMax());
    EXPECT_FLOAT_EQ(full.normalized(), 1);

    const Health empty(0, 10);
    EXPECT_TRUE(empty.isZero());
    EXPECT_FLOAT_EQ(empty.normalized(), 0);

    const Health over(15, 10);  // construction does not clamp
    EXPECT_EQ(over.current(), 15);
    EXPECT_FLOAT_EQ(over.normalized(), 1.5f);

    EXPECT_FLOAT_EQ(Health(3, 0).normalized(), 0) << "a bound of 0 is not a division by zero";
    EXPECT_FLOAT_EQ(Health().normalized(), 0);
}

}  // namespace
