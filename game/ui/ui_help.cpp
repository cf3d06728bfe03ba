/*
 * Shows a hint object while enabled and checks an injected joystick each frame, disabling itself
 * once the push exceeds kPushLength; OnDisable then hides the hint.
 */
#include "game/ui/ui_help.h"

#include <glm/geometric.hpp>

#include "framework/links/injector.h"

namespace Client::Controllers {

void UiHelp::Awake() {
    _joystick = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<engine::Joystick>();
}

void UiHelp::OnEnable() {
    _helpObject->SetActive(true);
}

void UiHelp::OnDisable() {
    _helpObject->SetActive(false);
}

void UiHelp::Update() {
    if (glm::length(_joystick->direction()) > kPushLength) SetEnabled(false);
}

}  // namespace Client::Controllers

KESTRUM_REGISTER(Client::Controllers::UiHelp, engine::Component, "UiHelp")
