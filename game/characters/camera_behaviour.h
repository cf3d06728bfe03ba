#pragma once
#include <glm/vec3.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/core/reflect.h"
#include "framework/fsm/behaviour.h"
#include "framework/links/link.h"
#include "framework/variables/shared_variables.h"

namespace Client::Characters {

// While the character walks: pulls the follow camera back along its starting direction as the body grows.
class CameraBehaviour final : public Kestrum::Behaviour {
public:
    float _followOffsetMultiplier = 1;

    void Awake(IInjector& injector) override;

    static void Reflect(engine::FieldList<CameraBehaviour>& f) {
        f.Add("_followOffsetMultiplier", &CameraBehaviour::_followOffsetMultiplier);
    }

protected:
    void Enter() override;
    void Update() override;

private:
    Kestrum::Link<engine::VirtualCamera> _vcam;
    glm::vec3 _startVector{0};
    Kestrum::Link<SharedObjectNs::BaseVariables::FloatVariable> _viewScaleVariable;
    float _viewScaleCache = 0;
};

}  // namespace Client::Characters
