#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/click_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

// An authored click reaction: the named message sent to an object (see SceneObject::SendMessage).
struct ClickMessage {
    Ref<SceneObject> target;
    std::string message;
    static void Reflect(FieldList<ClickMessage>& f) {
        f.Add("target", &ClickMessage::target).Add("message", &ClickMessage::message);
    }
};

// A clickable element. A click (press and release over it) while it is interactable plays its click sound
// (none when empty), calls the click listeners, then sends the authored messages. The target graphic (by
// default the object's own) is tinted while pressed and while not interactable, and the button shrinks to
// `pressedScale` under the finger (1 keeps it still).
class Button : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    Ref<Graphic> targetGraphic;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<ClickMessage> clickMessages;
    std::string clickSound = "click";
    float pressedScale = 0.94f;

    static void Reflect(FieldList<Button>& f) {
        f.Add("interactable", &Button::interactable_)
            .Add("targetGraphic", &Button::targetGraphic)
            .Add("pressedColor", &Button::pressedColor)
            .Add("disabledColor", &Button::disabledColor)
            .Add("clickMessages", &Button::clickMessages)
            .Add("clickSound", &Button::clickSound)
            .Add("pressedScale", &Button::pressedScale);
    }

    ClickEvent& onClick() { return onClick_; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool pressed() const { return pressed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    void ApplyLook();

    bool interactable_ = true;
    bool pressed_ = false;
    bool shrunk_ = false;
    glm::vec3 restScale_{1};  // the object's own scale, given back on release
    ClickEvent onClick_;
};

}  // namespace engine
