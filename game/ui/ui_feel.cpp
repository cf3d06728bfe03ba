#include "game/ui/ui_feel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "framework/links/scene_link_registrator.h"

namespace Client::Ui {

void UiPunch::OnDisable() {
    if (running_) transform().SetLocalScale(rest_);
    running_ = {};
}

void UiPunch::Punch() {
    if (_scale == 1 || _seconds <= 0) return;
    if (running_) {
        StopRoutine(running_);
        transform().SetLocalScale(rest_);
    }
    rest_ = transform().localScale();
    running_ = StartRoutine(Swell());
}

engine::Routine UiPunch::Swell() {
    for (float t = 0; t < _seconds; t += engine().time().deltaTime) {
        const float bump = std::sin(std::numbers::pi_v<float> * t / _seconds);  // 0 -> 1 -> 0
        transform().SetLocalScale(rest_ * (1 + (_scale - 1) * bump));
        co_await engine::NextFrame{};
    }
    transform().SetLocalScale(rest_);
    running_ = {};
}

void UiFlash::OnEnable() {
    SetAlpha(0);
    Kestrum::SceneLinkRegistrator::AddLink(engine(), this);
}

void UiFlash::OnDisable() {
    Kestrum::SceneLinkRegistrator::DelLink(engine(), this);
    running_ = {};
    SetAlpha(0);
}

void UiFlash::Flash() {
    if (_alpha <= 0 || _seconds <= 0) return;
    if (running_) StopRoutine(running_);
    running_ = StartRoutine(Fade());
}

engine::Routine UiFlash::Fade() {
    for (float t = 0; t < _seconds; t += engine().time().deltaTime) {
        SetAlpha(_alpha * (1 - t / _seconds));
        co_await engine::NextFrame{};
    }
    SetAlpha(0);
    running_ = {};
}

void UiFlash::SetAlpha(float alpha) {
    if (engine::Graphic* graphic = _graphic.get()) graphic->color.a = std::clamp(alpha, 0.f, 1.f);
}

void UiConfetti::OnEnable() {
    Clear();
    age_ = 0;
    auto* area = sceneObject().GetComponent<engine::RectTransform>();
    if (!area || _count <= 0 || _colors.empty()) return;
    engine::Random random(_seed);
    for (int32_t i = 0; i < _count; ++i) {
        engine::SceneObject& piece = sceneObject().AddChild("Piece");
        auto& rect = piece.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {random.Value(), 0};
        rect.anchoredPosition = {0, -_size.y};
        rect.sizeDelta = _size * random.Range(0.7f, 1.2f);
        auto& image = piece.AddComponent<engine::UiImage>();
        image.raycastTarget = false;
        image.color = _colors[size_t(random.Range(0, int(_colors.size())))];
        // Up and a little sideways, fast enough to reach the upper screen.
        const glm::vec2 velocity{random.Range(-0.2f, 0.2f) * _speed, random.Range(0.7f, 1.1f) * _speed};
        pieces_.push_back({&piece, &rect, velocity, random.Range(-540.f, 540.f)});
    }
}

void UiConfetti::OnDisable() {
    Clear();
}

void UiConfetti::Update() {
    if (pieces_.empty()) return;
    const float dt = engine().time().deltaTime;
    age_ += dt;
    if (age_ >= _lifetime) {
        Clear();
        return;
    }
    for (Piece& p : pieces_) {
        engine::SceneObject* object = p.object.get();
        if (!object) continue;
        p.velocity.y -= _gravity * dt;
        p.velocity *= 1 - std::min(1.f, 0.6f * dt);  // air drag: paper drifts rather than drops
        p.rect->anchoredPosition += p.velocity * dt;
        object->transform().SetLocalRotation(object->transform().localRotation() *
                                             glm::angleAxis(glm::radians(p.spin * dt), glm::vec3(0, 0, 1)));
    }
}

void UiConfetti::Clear() {
    for (Piece& p : pieces_)
        if (engine::SceneObject* object = p.object.get()) engine().Destroy(*object);
    pieces_.clear();
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::UiPunch, engine::Component, "UiPunch")
KESTRUM_REGISTER(Client::Ui::UiFlash, engine::Component, "UiFlash")
KESTRUM_REGISTER(Client::Ui::UiConfetti, engine::Component, "UiConfetti")
