/*
 * Turns the object each frame by a cached rotation, while a routine may rewrite `_speed` over
 * time. The two meet only in that field, so an eased speed shows through the rotation Update
 * rebuilds.
 */
#include "framework/motion/rotate_animation.h"

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace Client::Animations {

void RotateAnimation::Update() {
    // The step's rotation only changes with the speed or the frame time, both steady most frames.
    const glm::vec3 step = _speed * engine().time().deltaTime;
    if (step != _step) {
        _step = step;
        _stepRotation = engine::EulerDegrees(step);
    }
    transform().RotateLocal(_stepRotation);
}

void RotateAnimation::SpeedTween(glm::vec3 target, float duration, Kestrum::Tweener::EaseMethod easeMethod) {
    // Two routines writing `_speed` would overwrite each other; this ends the component's other
    // routines too.
    StopAllRoutines();
    StartRoutine(ScaleTo(target, duration, easeMethod));
}

engine::Routine RotateAnimation::ScaleTo(glm::vec3 toSpeed, float duration,
                                         Kestrum::Tweener::EaseMethod easeMethod) {
    float time = 0;
    const glm::vec3 from = _speed;
    do {
        // The elapsed share of `duration`: frames of 0.25 s over 1 s give 0.25, 0.5 and so on. The
        // clamp below limits the eased value, not this share.
        time += engine().time().deltaTime / duration;
        _speed = from + (toSpeed - from) * engine::Clamp01(Kestrum::Tweener::EaseFunction(easeMethod, time));
        co_await engine::NextFrame{};
    } while (time <= 1);
}

KESTRUM_REGISTER(RotateAnimation, engine::Component, "RotateAnimation")

}  // namespace Client::Animations
