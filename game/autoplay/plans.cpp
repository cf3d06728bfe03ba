#include "game/autoplay/plans.h"

#include <algorithm>
#include <cmath>

namespace Client::Autoplay {

float NextAngle(const MeterReading& m) {
    const float step = m.angle - m.previousAngle;
    float next = m.angle + step;
    if (next > m.angleMax) next = 2 * m.angleMax - next;
    if (next < m.angleMin) next = 2 * m.angleMin - next;
    return next;
}

int BestZone(const std::vector<float>& values) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(values.size()); ++i)
        if (values[i] > values[best]) best = i;
    return best;
}

bool ShouldTap(const MeterReading& m, float target) {
    const float step = std::abs(m.angle - m.previousAngle);
    // Not swinging yet, or a jump (a meter shown again starts over from one end): no steady motion to time.
    if (step == 0 || step > (m.angleMax - m.angleMin) / 8) return false;
    return std::abs(NextAngle(m) - target) <= step / 2;
}

bool RowAhead(float rowZ, float halfDepth, float ballZ, float radius) {
    return rowZ + halfDepth + radius > ballZ;
}

int32_t StrengthThrough(const std::vector<GateView>& row, float x, int32_t strength, int32_t max) {
    for (const GateView& gate : row)
        if (std::abs(x - gate.x) <= gate.halfWidth)
            strength = Ball::BallTriggerModificator::Apply(gate.method, strength, max, gate.value);
    return strength;
}

float ChooseLane(const std::vector<GateView>& row, int32_t strength, int32_t max, float trackWidth, float preferred) {
    constexpr int kSteps = 44;
    // The outcome counted for a lane is the worst within a margin either side: the ball's sideways follow
    // lags, so a lane on the very edge of a good gate may clip the bad one beside it.
    constexpr float kMargin = 0.25f;
    auto robust = [&](float x) {
        int32_t worst = StrengthThrough(row, x, strength, max);
        for (float probe : {x - kMargin, x + kMargin})
            worst = std::min(worst, StrengthThrough(row, std::clamp(probe, -trackWidth, trackWidth), strength, max));
        return worst;
    };
    float bestX = std::clamp(preferred, -trackWidth, trackWidth);
    int32_t best = robust(bestX);
    for (int i = 0; i <= kSteps; ++i) {
        const float x = -trackWidth + 2 * trackWidth * static_cast<float>(i) / kSteps;
        const int32_t outcome = robust(x);
        if (outcome > best || (outcome == best && std::abs(x - preferred) < std::abs(bestX - preferred))) {
            best = outcome;
            bestX = x;
        }
    }
    return bestX;
}

bool ShouldHop(float forwardSpeed, float verticalSpeed, float alongRanges, float rangesLength) {
    return forwardSpeed > 1 && verticalSpeed < 0 && alongRanges < rangesLength;
}

}  // namespace Client::Autoplay
