#include "game/ui/meter_swing.h"

#include <cmath>

namespace Client {

float AdvanceSwing(float& markerTime, float delta, float speed) {
    markerTime = std::fmod(markerTime + delta * speed, 2.f);
    // Ping-pong of length 1; the clock is wrapped into [0, 2) first, so a negative speed swings too.
    const float wrapped = markerTime - std::floor(markerTime / 2) * 2;
    return 1 - std::abs(wrapped - 1);
}

}  // namespace Client
