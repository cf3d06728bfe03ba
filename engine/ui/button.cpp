/*
 * Turns pointer events into a pressed state, a look and click reactions. The handlers and setters
 * change pressed_ or interactable_ and then call ApplyLook, which derives the scale and tint from
 * those two flags. A click is judged on its own, by whether the button is interactable and enabled
 * at that moment.
 */
#include "engine/ui/button.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

KESTRUM_REGISTER(Button, Component, "Button")

void Button::Awake() {
    if (!targetGraphic) targetGraphic = sceneObject().GetComponent<Graphic>();
}

void Button::OnEnable() {
    Join<UiSystem>(*this);
    ApplyLook();
}

void Button::OnDisable() {
    Leave<UiSystem>(*this);
    // Cleared before ApplyLook so that a button disabled while held gets its scale back.
    pressed_ = false;
    ApplyLook();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
    ApplyLook();
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = interactable_;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    if (auto* audio = engine().Find<Audio>(); audio && !clickSound.empty()) audio->Play(clickSound);
    onClick_.Invoke(*this);
    for (const ClickMessage& m : clickMessages)
        if (SceneObject* target = m.target.get()) target->SendMessage(m.message);
}

void Button::ApplyLook() {
    // Pressing scales around the pivot; releasing gives back the scale the object had.
    Transform& t = transform();
    // shrunk_ lets the rest scale be saved once per press. At scale 2 and pressedScale 0.94 the
    // button goes to 1.88; a second call while held would otherwise save 1.88 as the rest scale.
    if (pressed_ && !shrunk_) {
        restScale_ = t.localScale();
        t.SetLocalScale(restScale_ * pressedScale);
        shrunk_ = true;
    } else if (!pressed_ && shrunk_) {
        t.SetLocalScale(restScale_);
        shrunk_ = false;
    }
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    graphic->SetTint(!interactable_ ? disabledColor.rgba() : pressed_ ? pressedColor.rgba() : glm::vec4(1));
}

}  // namespace engine
