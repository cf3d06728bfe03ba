#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Client::Ball {

// A jump pad: throws a ball that rolls over it up with `_force` units per second.
class JumpTrigger final : public engine::Component {
public:
    float _force = 3;

    static void Reflect(engine::FieldList<JumpTrigger>& f) { f.Add("_force", &JumpTrigger::_force); }

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Client::Ball
