/*
 * Changes the coin total through one sum that is taken in 64 bits and then clamped.
 */
#include "game/services/money.h"

#include <algorithm>
#include <limits>

namespace Client {

int32_t Money::SaturatingSum(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // 2147483647 + 1 is 2147483648 in 64 bits and is clamped back to 2147483647.
    return static_cast<int32_t>(std::clamp(static_cast<int64_t>(a) + b, lo, hi));
}

void Money::Add(int32_t amount) {
    if (amount > 0) _amount = SaturatingSum(_amount, amount);
}

void Money::Take(int32_t amount) {
    if (amount > 0) _amount = SaturatingSum(_amount, -static_cast<int64_t>(amount));
}

bool Money::TakeIfIsSufices(int32_t amount) {
    // Tested before Take, so a successful payment cannot push the total below zero.
    if (_amount < amount) return false;
    Take(amount);
    return true;
}

}  // namespace Client
