#include "framework/motion/bounce_animation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace Client::Animations {

void BounceAnimation::LateUpdate() {
    // fmod keeps the dividend's sign, so a negative speed keeps the phase in (-period, 0].
    _time = std::fmod(_time + engine().time().deltaTime * _speed, _timeRound);
    const float k = engine::Clamp01(std::sin(_time) * 0.5f + 0.5f);
    transform().SetLocalScale(_minScale + (_maxScale - _minScale) * k);
}

KESTRUM_REGISTER(BounceAnimation, engine::Component, "BounceAnimation")

}  // namespace Client::Animations
