#include "game/ui/ui_feel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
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
    pieces_.clear();
    age_ = 0;
    if (!rectTransform() || _count <= 0 || _colors.empty()) return;
    engine::Random random(_seed);
    pieces_.reserve(size_t(_count));
    for (int32_t i = 0; i < _count; ++i) {
        Piece piece{};
        piece.across = random.Value();
        piece.offset = {0, -_size.y};
        piece.size = _size * random.Range(0.7f, 1.2f);
        piece.color = _colors[size_t(random.Range(0, int(_colors.size())))];
        // Up and a little sideways, fast enough to reach the upper screen.
        piece.velocity = {random.Range(-0.2f, 0.2f) * _speed, random.Range(0.7f, 1.1f) * _speed};
        piece.spin = random.Range(-540.f, 540.f);
        pieces_.push_back(piece);
    }
}

void UiConfetti::OnDisable() {
    pieces_.clear();
}

void UiConfetti::Update() {
    if (pieces_.empty()) return;
    const float dt = engine().time().deltaTime;
    age_ += dt;
    if (age_ >= _lifetime) {
        pieces_.clear();
        return;
    }
    const float drag = 1 - std::min(1.f, 0.6f * dt);  // air drag: paper drifts rather than drops
    for (Piece& p : pieces_) {
        p.velocity.y -= _gravity * dt;
        p.velocity *= drag;
        p.offset += p.velocity * dt;
        p.angle += p.spin * dt;
    }
}

void UiConfetti::BuildGeometry(engine::UiGeometry& geometry) {
    const engine::RectTransform* area = rectTransform();
    if (!area || pieces_.empty()) return;
    const engine::Rect r = area->rect();
    const glm::vec4 tint = drawColor();
    constexpr std::array<glm::vec2, 4> kCorners{{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}};
    constexpr std::array<glm::vec2, 4> kUvs{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    std::array<glm::vec2, 4> corners;
    for (const Piece& p : pieces_) {
        const glm::vec2 centre = glm::vec2(r.min.x + p.across * r.size.x, r.min.y) + p.offset;
        const float radians = glm::radians(p.angle);
        const float c = std::cos(radians), s = std::sin(radians);
        for (size_t i = 0; i < 4; ++i) {
            const glm::vec2 k = kCorners[i] * p.size;
            corners[i] = centre + glm::vec2(c * k.x - s * k.y, s * k.x + c * k.y);
        }
        geometry.AddPolygon(nullptr, corners, kUvs, p.color.rgba() * tint);
    }
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::UiPunch, engine::Component, "UiPunch")
KESTRUM_REGISTER(Client::Ui::UiFlash, engine::Component, "UiFlash")
KESTRUM_REGISTER(Client::Ui::UiConfetti, engine::Graphic, "UiConfetti")
