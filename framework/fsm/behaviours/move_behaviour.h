#pragma once
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "framework/fsm/state_behaviour.h"
#include "framework/links/link.h"

namespace Kestrum::Fsm2 {

// Moves the transform it fetched (the SharedObject's, not necessarily the host's) at a constant velocity.
class MoveBehaviour : public StateBehaviour {
public:
    glm::vec3 _speed{0};

    void Awake(IInjector& injector) override;
    void Update() override;

    static void Reflect(engine::FieldList<MoveBehaviour>& f) { f.Add("_speed", &MoveBehaviour::_speed); }

private:
    Link<engine::Transform> _transform;
};

}  // namespace Kestrum::Fsm2
