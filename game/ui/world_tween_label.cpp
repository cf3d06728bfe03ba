#include "game/ui/world_tween_label.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace Client::Ui {

void WorldTweenLabel::Awake() {
    _camera = engine::Camera::main(engine());
    engine().Destroy(sceneObject(), kLifetime);
}

void WorldTweenLabel::LateUpdate() {
    // With no main camera in the scene the label keeps its rotation rather than failing every frame.
    if (engine::Camera* camera = _camera.get()) transform().SetRotation(camera->transform().rotation());
}

void WorldTweenLabel::SetText(std::string text) {
    _label->SetText(std::move(text));
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::WorldTweenLabel, engine::Component, "WorldTweenLabel")
