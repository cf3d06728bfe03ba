#pragma once
#include <cstdint>

#include "engine/core/object.h"

namespace Client {

// The player's coins. Add and Take ignore amounts of 0 or less; the total saturates at the 32-bit limits
// instead of wrapping, so a huge reward or debug press can never flip the sign.
class Money final : public engine::Polymorphic {
public:
    Money() = default;
    explicit Money(int32_t amount) : _amount(amount) {}

    int32_t amount() const { return _amount; }
    void SetAmount(int32_t value) { _amount = value; }

    bool IsSufices(int32_t cost) const { return _amount >= cost; }
    bool IsZero() const { return _amount == 0; }
    void Add(int32_t amount);
    // No check that enough is left: the total may become negative.
    void Take(int32_t amount);
    bool TakeIfIsSufices(int32_t amount);

    // a + b clamped to the 32-bit range.
    static int32_t SaturatingSum(int32_t a, int64_t b);

private:
    int32_t _amount = 0;
};

}  // namespace Client
