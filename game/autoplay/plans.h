#pragma once
// The autopilot's decisions, as plain rules over what a player sees: where the meter's arrow is heading,
// which gate of a row leaves the ball strongest, when a hop carries the boss further.
#include <cstdint>
#include <vector>

#include "game/environment/ball_trigger_modificator.h"

namespace Client::Autoplay {

// One look at a swinging arc meter.
struct MeterReading {
    float angle = 0;          // this frame's arrow angle, degrees
    float previousAngle = 0;  // the last frame's
    float angleMin = -30, angleMax = 30;
};

// The angle the arrow shows in the next frame, when a tap made now is tested: one more step the way it
// is moving, bounced back at the ends of the swing.
float NextAngle(const MeterReading& meter);
// The zone with the highest table value, the first of equals.
int BestZone(const std::vector<float>& values);
// Whether to tap now: the arrow will stand within half a step of `target` in the next frame.
bool ShouldTap(const MeterReading& meter, float target);

// A gate on the track as the ball approaches it.
struct GateView {
    float x = 0;          // world centre
    float halfWidth = 0;  // how far either side of x the ball's centre is within reach: trigger and ball
    Ball::BallTriggerModificator::Method method = Ball::BallTriggerModificator::Method::Plus;
    int32_t value = 0;
    bool operator==(const GateView&) const = default;
};

// Whether a row of gates at `rowZ`, its triggers `halfDepth` deep, still has to be planned for by a ball of
// `radius` at `ballZ`: until the ball is wholly past it, a swerve can still clip a gate of the row.
bool RowAhead(float rowZ, float halfDepth, float ballZ, float radius);
// The ball's strength after rolling through a row of gates at `x` (every gate whose width covers x acts).
int32_t StrengthThrough(const std::vector<GateView>& row, float x, int32_t strength, int32_t max);
// The x to roll through the row at: the strongest outcome within [-trackWidth, trackWidth], also a quarter
// unit either side, and of those the one nearest `preferred` (a coin, or where the ball already is).
float ChooseLane(const std::vector<GateView>& row, int32_t strength, int32_t max, float trackWidth, float preferred);

// Whether a hop now makes the falling boss land further along the ranges: only while he is still flying
// forward and already coming down (a hop on the way up wastes the rise), and not once he is past the last
// range, where further gains nothing.
bool ShouldHop(float forwardSpeed, float verticalSpeed, float alongRanges, float rangesLength);

}  // namespace Client::Autoplay
