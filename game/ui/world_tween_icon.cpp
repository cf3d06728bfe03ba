/*
 * Runs a short-lived icon. Start launches a tween whose finish callback requests destruction of
 * the scene object, and LateUpdate meanwhile copies the rotation of the camera that Awake looked
 * up.
 */
#include "game/ui/world_tween_icon.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace Client::Ui {

void WorldTweenIcon::Awake() {
    _cameraTransform = engine::Camera::main(engine());
}

void WorldTweenIcon::Start() {
    _position.emplace(transform());
    // The target is in local space: an icon at local (2, 0, 5) heads for (2, 1, 5).
    const glm::vec3 target = transform().localPosition() + glm::vec3(0, 1, 0);
    StartRoutine(Kestrum::Tweener::MoveToPoint(*_position, target, kRiseSeconds,
                                               Kestrum::Tweener::EaseMethod::OutQuad, [this] { Destroy(); }));
}

void WorldTweenIcon::Destroy() {
    engine().Destroy(sceneObject(), kDestroyDelay);
}

void WorldTweenIcon::LateUpdate() {
    if (engine::Camera* camera = _cameraTransform.get())
        transform().SetRotation(camera->transform().rotation());
}

void WorldTweenIcon::SetSprite(std::string sprite) {
    _image->SetSprite(std::move(sprite));
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::WorldTweenIcon, engine::Component, "WorldTweenIcon")
