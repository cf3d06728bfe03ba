#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Client::Animations {

// Pulses its object's local scale between two sizes along a sine wave, after all frame updates.
class BounceAnimation : public engine::Component {
public:
    static constexpr float _timeRound = 6.2831855f;

    glm::vec3 _minScale{1};
    glm::vec3 _maxScale{1};
    float _speed = 1;  // phase advance, radians per second

    void LateUpdate() override;
    float phase() const { return _time; }

    static void Reflect(engine::FieldList<BounceAnimation>& f) {
        f.Add("_minScale", &BounceAnimation::_minScale)
            .Add("_maxScale", &BounceAnimation::_maxScale)
            .Add("_speed", &BounceAnimation::_speed);
    }

private:
    float _time = 0;  // kept across deactivation
};

}  // namespace Client::Animations
