#include "game/ui/ui_feel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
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
    Kestrum::SceneLinkRegistrator::AddLink(this);
}

void UiFlash::OnDisable() {
    Kestrum::SceneLinkRegistrator::DelLink(this);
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

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::UiPunch, engine::Component, "UiPunch")
KESTRUM_REGISTER(Client::Ui::UiFlash, engine::Component, "UiFlash")
