/*
 * Changes a ball's strength by one arithmetic operation when it meets the gate. An entering ball
 * is either changed at once or, in Stay mode, remembered for the repeating Update1. Both paths go
 * through ApplyBuff, which computes the result with Apply, stores it in the ball's health and
 * records a milestone.
 */
#include "game/environment/ball_trigger_modificator.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/environment/ball1.h"
#include "game/services/milestones.h"

namespace Client::Ball {
namespace {

// A negative maximum is raised to 0 first, because std::clamp needs a lower bound no greater than
// the upper one.
int32_t ClampToBound(int64_t value, int32_t max) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max(0, max)));
}

}  // namespace

std::string BallTriggerModificator::LabelText(Method method, int32_t value) {
    // Indexed by the enum's value, so the order must match Method.
    static constexpr std::array kSigns{"+", "-", "/", "*"};
    return kSigns[static_cast<size_t>(method)] + std::to_string(value);
}

int32_t BallTriggerModificator::Apply(Method method, int32_t current, int32_t max, int32_t value) {
    // A scratch copy does the arithmetic, so the ball's own health stays untouched until ApplyBuff
    // resets it.
    Health health(current, max);
    switch (method) {
        case Method::Plus:
            health.Heal(value);
            return health.current();
        case Method::Minus:
            health.Take(value);
            return health.current();
        // Division truncates, so 7 / 2 gives 3, and a zero divisor yields 0 instead of undefined
        // behaviour.
        case Method::Division:
            // In 64 bits: the lowest integer divided by -1 has no 32-bit quotient.
            return value == 0 ? 0 : ClampToBound(int64_t{current} / value, max);
        case Method::Multiplication:
            // Widening before the product avoids overflow; 30 * 4 with a maximum of 100 ends at
            // 100.
            return ClampToBound(int64_t{current} * value, max);
    }
    // Reached only for a value outside the enum, which leaves the strength as it was.
    return current;
}

bool BallTriggerModificator::ApplyBuff(Ball1& ball, Method method, int32_t value, WorkMethod work,
                                       bool recordUnchanged) {
    Health& health = ball.GetHealth();
    const int32_t before = health.current();
    health.Reset(Apply(method, before, health.max(), value), health.max());
    // The health has already been reset here; only the milestone is skipped.
    if (!recordUnchanged && health.current() == before) return false;
    RecordMilestone(ball.engine(), "gate",
                    {{"method", engine::EnumName(method)},
                     {"work", engine::EnumName(work)},
                     {"value", value},
                     {"before", before},
                     {"after", health.current()}});
    return true;
}

void BallTriggerModificator::OnEnable() {
    // Scheduled in both modes, with the first call one interval after enabling; Update1 does
    // nothing for an Enter gate.
    InvokeRepeating(&BallTriggerModificator::Update1, _stayRepeatRate, _stayRepeatRate);
}

void BallTriggerModificator::OnTriggerEnter(engine::Collider& other) {
    Ball1* ball = other.sceneObject().GetComponent<Ball1>();
    if (!ball) return;
    if (_workMethod == WorkMethod::Stay) {
        // A different ball gets its first act recorded even if its strength stays the same.
        if (_ball.get() != ball) _stayRecorded = false;
        _ball = ball;
    } else {
        ApplyBuff(*ball, _method, _value, _workMethod, true);
    }
}

void BallTriggerModificator::Update1() {
    // A staying gate acts at every repeat for the rest of the level: after its first act it records only
    // the acts that change the ball's strength.
    if (_workMethod == WorkMethod::Stay && _ball &&
        ApplyBuff(*_ball, _method, _value, _workMethod, !_stayRecorded))
        _stayRecorded = true;
}

}  // namespace Client::Ball

KESTRUM_REGISTER(Client::Ball::BallTriggerModificator, engine::Component, "BallTriggerModificator")
