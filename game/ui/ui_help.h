#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/joystick.h"
#include "framework/links/link.h"

namespace Client::Controllers {

// The joystick hint at the start of a level: shown while enabled, and switched off for good by the first
// clear push of the stick.
class UiHelp final : public engine::Component {
public:
    static constexpr float kPushLength = 0.3f;

    engine::Ref<engine::SceneObject> _helpObject;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(engine::FieldList<UiHelp>& f) { f.Add("_helpObject", &UiHelp::_helpObject); }

private:
    Kestrum::Link<engine::Joystick> _joystick;
};

}  // namespace Client::Controllers
