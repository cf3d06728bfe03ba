/*
 * Sums drag movement between frames and turns the sum into a direction once per Update. The
 * handlers write `_delta`, and Update consumes it.
 */
#include "framework/motion/swipe_input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

namespace Kestrum {

void SwipeInput::OnBeginDrag(const engine::PointerEvent&) {
    _isPressed = true;
}

void SwipeInput::OnDrag(const engine::PointerEvent& event) {
    // Added rather than assigned, as several drag events can arrive before one Update.
    _delta += event.delta;
}

void SwipeInput::OnEndDrag(const engine::PointerEvent&) {
    _isPressed = false;
}

// The movement gathered while disabled stays, as the drag handlers never clear it.
void SwipeInput::OnEnable() {
    _direction = glm::vec2(0);
    _isPressed = false;
}

void SwipeInput::Update() {
    const float side = static_cast<float>(GetScreenMinSide());
    // With a smaller side of 1000 pixels, a movement of 50 gives 0.05.
    _direction = _delta / side;
    // Without this reset old movement would count again; a frame without drags now yields zero,
    // even while pressed.
    _delta = glm::vec2(0);
}

int SwipeInput::GetScreenMinSide() const {
    const glm::vec2 size = engine().input().screenSize();
    return static_cast<int>(std::min(size.x, size.y));
}

}  // namespace Kestrum

KESTRUM_REGISTER(Kestrum::SwipeInput, engine::Component, "SwipeInput")
