#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Client::Characters {

// The putter carried on the character's back: it pulses to its new size at every pick-up.
class CharacterViewPutter final : public engine::Component {
public:
    float _bounceForce = 0.5f;
    float _duration = 0.7f;

    // Stops the previous bounce and swells the putter on its way to the uniform scale `toScale`.
    void Bounce(float toScale);
    void Bounce() { Bounce(1); }

    static void Reflect(engine::FieldList<CharacterViewPutter>& f) {
        f.Add("_bounceForce", &CharacterViewPutter::_bounceForce)
            .Add("_duration", &CharacterViewPutter::_duration);
    }

private:
    engine::RoutineHandle bounce_;
};

}  // namespace Client::Characters
