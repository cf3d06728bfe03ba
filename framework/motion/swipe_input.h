#pragma once
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace Kestrum {

// Finger drags as a per-frame steering value: the movement of the last frame divided by the smaller screen
// side, so a swipe steers the same on every screen. Runs ahead of default-priority readers, so they see the
// value of the same frame.
class SwipeInput final : public engine::Component, public engine::IDragHandler {
public:
    static constexpr int kCreationPriority = -1000;

    bool isPressed() const { return _isPressed; }
    glm::vec2 direction() const { return _direction; }

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    void OnEnable() override;
    void Update() override;

private:
    int GetScreenMinSide() const;

    bool _isPressed = false;
    glm::vec2 _direction{0};
    glm::vec2 _delta{0};  // pixels moved since the last frame update
};

}  // namespace Kestrum
