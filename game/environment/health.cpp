/*
 * Bounded arithmetic on a current and a maximum value, widened to 64 bits where a sum or
 * difference could overflow.
 */
#include "game/environment/health.h"

#include <algorithm>

namespace Client::Ball {

float Health::normalized() const {
    if (_max == 0) return 0;
    return static_cast<float>(_current) / static_cast<float>(_max);
}

int32_t Health::Take(int32_t amount) {
    if (amount <= 0) return 0;
    // Measured before the subtraction: taking 50 from 30 returns 30 and leaves 0.
    const int32_t taken = std::min(_current, amount);
    _current = static_cast<int32_t>(std::max<int64_t>(0, int64_t{_current} - amount));
    return taken;
}

void Health::Heal(int32_t amount) {
    if (amount <= 0) return;
    _current = static_cast<int32_t>(std::min<int64_t>(int64_t{_current} + amount, _max));
}

void Health::Reset(int32_t cur, int32_t max) {
    // The inner max keeps the clamp's upper bound from falling below its lower one.
    _current = std::clamp(cur, 0, std::max(0, max));
    _max = max;
}

}  // namespace Client::Ball

KESTRUM_REGISTER(Client::Ball::Health, Client::Ball::Health, "Health")
