#pragma once
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_label.h"

namespace Client::Ui {

// A floating text in the world ("+1") that faces the way the camera looks and removes itself.
class WorldTweenLabel final : public engine::Component {
public:
    static constexpr float kLifetime = 1.5f;

    engine::Ref<engine::TextLabel> _label;

    static void Reflect(engine::FieldList<WorldTweenLabel>& f) { f.Add("_label", &WorldTweenLabel::_label); }

    void Awake() override;
    void LateUpdate() override;
    void SetText(std::string text);

private:
    engine::Ref<engine::Camera> _camera;
};

}  // namespace Client::Ui
