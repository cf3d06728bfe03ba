#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "framework/motion/tweener.h"

namespace Client::Animations {

// Spins its object about its own axes at `_speed` degrees per second; the speed itself can be eased.
class RotateAnimation : public engine::Component {
public:
    glm::vec3 _speed{0};

    void Update() override;
    // Replaces any speed change in progress, continuing from the speed reached so far.
    void SpeedTween(glm::vec3 target, float duration, Kestrum::Tweener::EaseMethod easeMethod);
    // Eases `_speed` (not the scale, despite the name) to `toSpeed`; no final snap.
    engine::Routine ScaleTo(glm::vec3 toSpeed, float duration, Kestrum::Tweener::EaseMethod easeMethod);

    static void Reflect(engine::FieldList<RotateAnimation>& f) { f.Add("_speed", &RotateAnimation::_speed); }

private:
    glm::vec3 _step{0};  // the Euler angles _stepRotation turns by
    glm::quat _stepRotation{1, 0, 0, 0};
};

}  // namespace Client::Animations
