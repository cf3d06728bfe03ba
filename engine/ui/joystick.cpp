/*
 * Turns a press into a direction: OnPointerDown fixes the centre at the touch, OnDrag measures the
 * offset from it as a fraction of the screen radius, and Release zeroes it. While held, the keys
 * are ignored, even before the first drag.
 */
#include "engine/ui/joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"

namespace engine {

KESTRUM_REGISTER(Joystick, Component, "Joystick")

namespace {

glm::vec2 ClampLength(glm::vec2 v) {
    // Shorter vectors pass unchanged, which also keeps zero from being divided: (3, 4) becomes
    // (0.6, 0.8), (0.3, 0) stays.
    const float length = glm::length(v);
    return length > 1 ? v / length : v;
}

}  // namespace

glm::vec2 Joystick::direction() const {
    return held_ ? pointerDirection_ : KeyDirection();
}

glm::vec2 Joystick::KeyDirection() const {
    const Input& in = engine().input();
    if (!in.anyKeyHeld()) return {0, 0};
    // Opposite keys cancel out, and two keys for one direction count once.
    auto axis = [&](Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
        return float(in.GetKey(positive) || in.GetKey(positiveAlt)) -
               float(in.GetKey(negative) || in.GetKey(negativeAlt));
    };
    return ClampLength(
        {axis(Key::Left, Key::A, Key::Right, Key::D), axis(Key::Down, Key::S, Key::Up, Key::W)});
}

float Joystick::screenRadius() const {
    return radius * std::abs(transform().lossyScale().x);
}

void Joystick::OnEnable() {
    Release();
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::OnPointerDown(const PointerEvent& event) {
    held_ = true;
    centre_ = event.position;
    pointerDirection_ = {0, 0};
    if (RectTransform* bg = background.get()) {
        bg->sceneObject().SetActive(true);
        const float z = bg->transform().position().z;
        bg->transform().SetPosition({event.position, z});
    }
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition({0, 0});
}

void Joystick::OnDrag(const PointerEvent& event) {
    if (!held_) return;
    const float r = screenRadius();
    // With radius 150 at scale 2, r is 300 pixels; a finger 150 pixels to the right gives 0.5 and
    // puts the handle at 75 canvas units.
    pointerDirection_ = r > 0 ? ClampLength((event.position - centre_) / r) : glm::vec2(0);
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(pointerDirection_ * radius);
}

void Joystick::OnPointerUp(const PointerEvent&) {
    Release();
}

void Joystick::Release() {
    held_ = false;
    pointerDirection_ = {0, 0};
    if (RectTransform* bg = background.get()) bg->sceneObject().SetActive(false);
}

}  // namespace engine
