/*
 * Checks Money's rules for changing and comparing a 32-bit amount. A table row builds a fresh
 * Money, applies one call and compares the amount, so rows cannot affect one another. Several rows
 * sit at the ends of int32_t, where plain addition or subtraction would overflow.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>

#include "game/services/money.h"

namespace {

using Client::Money;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

enum class Op { Add, Take, TakeIfIsSufices };

struct MoneyCase {
    const char* what;
    int32_t start;
    Op op;
    int32_t argument;
    int32_t expected;
    bool expectedResult;  // TakeIfIsSufices only
};

std::ostream& operator<<(std::ostream& o, const MoneyCase& c) {
    return o << c.what;
}

class MoneyRules : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyRules, ChangeTheAmountAsRuled) {
    const MoneyCase& c = GetParam();
    Money money(c.start);
    switch (c.op) {
        case Op::Add:
            money.Add(c.argument);
            break;
        case Op::Take:
            money.Take(c.argument);
            break;
        case Op::TakeIfIsSufices:
            // The result is checked here and the amount after the switch, so a refusal must return
            // false and also leave the amount as it was.
            EXPECT_EQ(money.TakeIfIsSufices(c.argument), c.expectedResult);
            break;
    }
    EXPECT_EQ(money.amount(), c.expected);
}

// Add and Take ignore zero and negative arguments. Take may go below zero, 20 - 50 = -30, but
// stops at the end of the range: -5 - kMax would be -2147483652, so kMin is expected. A price of
// -5 is covered by 20, so the call returns true, yet nothing is taken.
INSTANTIATE_TEST_SUITE_P(
    Table, MoneyRules,
    ::testing::Values(MoneyCase{"add a positive amount", 20, Op::Add, 15, 35, false},
                      MoneyCase{"add zero", 20, Op::Add, 0, 20, false},
                      MoneyCase{"add a negative amount", 20, Op::Add, -5, 20, false},
                      MoneyCase{"take zero", 20, Op::Take, 0, 20, false},
                      MoneyCase{"take a negative amount", 20, Op::Take, -5, 20, false},
                      MoneyCase{"take more than there is", 20, Op::Take, 50, -30, false},
                      MoneyCase{"take if sufficient, not enough", 20, Op::TakeIfIsSufices, 30, 20, false},
                      MoneyCase{"take if sufficient, exactly enough", 30, Op::TakeIfIsSufices, 30, 0, true},
                      MoneyCase{"take if sufficient, negative", 20, Op::TakeIfIsSufices, -5, 20, true},
                      MoneyCase{"add saturates at the top", kMax - 10, Op::Add, 100, kMax, false},
                      MoneyCase{"add the largest to the largest", kMax, Op::Add, kMax, kMax, false},
                      MoneyCase{"take saturates at the bottom", kMin + 10, Op::Take, 100, kMin, false},
                      MoneyCase{"take the largest from a negative total", -5, Op::Take, kMax, kMin, false},
                      MoneyCase{"take if sufficient from a huge total", kMax, Op::TakeIfIsSufices, kMax, 0,
                                true}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names allow only letters, digits and underscores, so "add zero" becomes "add_zero".
        // The cast is needed because isalnum is undefined for a negative char.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// An amount suffices when it is at least the price, so 20 covers 20, and -7 covers -7.
TEST(Money, PredicatesCompareWithTheAmount) {
    Money money(20);
    EXPECT_TRUE(money.IsSufices(20));
    EXPECT_FALSE(money.IsSufices(21));
    EXPECT_FALSE(money.IsZero());
    money.SetAmount(0);
    EXPECT_TRUE(money.IsZero());
    money.SetAmount(-7);  // any amount is accepted directly
    EXPECT_EQ(money.amount(), -7);
    EXPECT_TRUE(money.IsSufices(-7));
    EXPECT_EQ(Money().amount(), 0);
}

}  // namespace
