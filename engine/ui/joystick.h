#pragma once
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// A floating stick. Its object's rectangle is the touch area, which needs a raycast target graphic (a
// transparent image will do). The background appears where the finger goes down, the handle (a child of the
// background, anchored at its centre) follows the finger within `radius`, and both hide on release. Without
// a finger, the arrow keys and W, A, S, D drive the direction.
class Joystick : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float radius = 150;  // canvas units

    static void Reflect(FieldList<Joystick>& f) {
        f.Add("background", &Joystick::background)
            .Add("handle", &Joystick::handle)
            .Add("radius", &Joystick::radius);
    }

    // Length at most 1; x right, y up.
    glm::vec2 direction() const;
    bool held() const { return held_; }
    // The radius in screen pixels (the radius scaled like the touch area).
    float screenRadius() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    glm::vec2 KeyDirection() const;
    void Release();

    bool held_ = false;
    glm::vec2 centre_{0};
    glm::vec2 pointerDirection_{0};
};

}  // namespace engine
