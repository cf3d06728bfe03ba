#pragma once
#include <optional>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "framework/motion/tweener.h"

namespace Client::Ui {

// A floating picture in the world: rises one unit, faces the way the camera looks, and removes itself.
class WorldTweenIcon final : public engine::Component {
public:
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kDestroyDelay = 0.1f;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::UiImage> _image;

    static void Reflect(engine::FieldList<WorldTweenIcon>& f) {
        f.Add("_canvas", &WorldTweenIcon::_canvas).Add("_image", &WorldTweenIcon::_image);
    }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void SetSprite(std::string sprite);

private:
    void Destroy();

    engine::Ref<engine::Camera> _cameraTransform;  // the main camera, whose transform the icon turns with
    std::optional<Kestrum::Tweener::TransformLocalPosition> _position;  // outlives the rise routine
};

}  // namespace Client::Ui
