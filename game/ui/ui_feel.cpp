/*
 * Drives three short screen effects: a scale swell, an alpha flash and a burst of paper pieces.
 * The first two run as routines that advance once a frame; running_ holds the handle and is
 * cleared on finishing or disabling, so a set handle means an effect is under way. The confetti
 * has no routine: enabling it fills the arrays, Update moves them and BuildGeometry turns them
 * into rotated quads. Its looks_ and the motion_ arrays are filled and cleared together, so one
 * index names the same piece in all of them.
 */
#include "game/ui/ui_feel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "framework/links/scene_link_registrator.h"

namespace Client::Ui {

// Puts the resting scale back when a punch is cut short; otherwise the object would stay swollen
// and the next Punch would take that size as its rest.
void UiPunch::OnDisable() {
    if (running_) transform().SetLocalScale(rest_);
    running_ = {};
}

void UiPunch::Punch() {
    if (_scale == 1 || _seconds <= 0) return;
    if (running_) {
        StopRoutine(running_);
        // Must come before rest_ is read again below: a half-swollen scale taken as the rest would
        // make the object grow with repeated punches.
        transform().SetLocalScale(rest_);
    }
    rest_ = transform().localScale();
    running_ = StartRoutine(Swell());
}

engine::Routine UiPunch::Swell() {
    for (float t = 0; t < _seconds; t += engine().time().deltaTime) {
        // With _scale 1.25 and _seconds 0.18, t = 0.09 gives a bump of 1 and a factor of 1.25; t =
        // 0.045 gives about 0.71 and 1.18.
        const float bump = std::sin(std::numbers::pi_v<float> * t / _seconds);  // 0 -> 1 -> 0
        transform().SetLocalScale(rest_ * (1 + (_scale - 1) * bump));
        co_await engine::NextFrame{};
    }
    // The last step of the loop falls short of _seconds, so the exact resting scale is written
    // here.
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
    // Nothing needs restoring first, unlike in a punch: Fade works out the alpha from _alpha and
    // the time alone.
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

namespace {

// The arrays never overlap; saying so lets the loop move several pieces at a time.
void Tumble(float* __restrict x, float* __restrict y, float* __restrict vx, float* __restrict vy,
            const float* __restrict spin, float* __restrict angle, size_t n, float dt, float fall,
            float drag) {
    for (size_t i = 0; i < n; ++i) {
        // Velocity changes before position, so a step already uses its new speed. `fall` and
        // `drag` are amounts for this step: with vy 2000, fall 36, drag 0.988 and dt 0.02, vy
        // becomes about 1940 and y rises by about 38.8.
        vy[i] -= fall;
        vx[i] *= drag;
        vy[i] *= drag;
        x[i] += vx[i] * dt;
        y[i] += vy[i] * dt;
        angle[i] += spin[i] * dt;
    }
}

}  // namespace

UiConfetti::Piece UiConfetti::piece(size_t i) const {
    // The checked access throws for an index out of range, which also covers the unchecked motion_
    // reads below.
    const Look& look = looks_.at(i);
    return {.across = look.across,
            .offset = {motion_.x[i], motion_.y[i]},
            .size = look.size,
            .velocity = {motion_.vx[i], motion_.vy[i]},
            .spin = motion_.spin[i],
            .angle = motion_.angle[i],
            .color = look.color};
}

void UiConfetti::Clear() {
    looks_.clear();
    for (std::vector<float>* field : motion_.fields()) field->clear();
}

void UiConfetti::OnEnable() {
    Clear();
    age_ = 0;
    if (!rectTransform() || _count <= 0 || _colors.empty()) return;
    // A local generator makes the pattern depend on _seed alone. Adding, removing or reordering
    // draws in the loop changes every later piece.
    engine::Random random(_seed);
    looks_.reserve(size_t(_count));
    for (std::vector<float>* field : motion_.fields()) field->reserve(size_t(_count));
    for (int32_t i = 0; i < _count; ++i) {
        Look look{};
        look.across = random.Value();
        look.size = _size * random.Range(0.7f, 1.2f);
        look.color = _colors[size_t(random.Range(0, int(_colors.size())))];
        looks_.push_back(look);
        motion_.x.push_back(0);
        // Starts one unscaled piece height below the edge. At the default size even the largest
        // piece, in any rotation, reaches about 24 units from its centre, less than the 34 it
        // starts below.
        motion_.y.push_back(-_size.y);
        // Up and a little sideways, fast enough to reach the upper screen.
        motion_.vx.push_back(random.Range(-0.2f, 0.2f) * _speed);
        motion_.vy.push_back(random.Range(0.7f, 1.1f) * _speed);
        motion_.spin.push_back(random.Range(-540.f, 540.f));
        motion_.angle.push_back(0);
    }
}

void UiConfetti::OnDisable() {
    Clear();
}

void UiConfetti::Update() {
    if (looks_.empty()) return;
    const float dt = engine().time().deltaTime;
    age_ += dt;
    if (age_ >= _lifetime) {
        // Empty arrays make later updates and draws return at once, until the next enabling fills
        // them.
        Clear();
        return;
    }
    // A frame of 0.02 s gives 0.988. The cap keeps the factor from going negative on a frame
    // longer than about 1.67 s, which would reverse the pieces.
    const float drag = 1 - std::min(1.f, 0.6f * dt);  // air drag: paper drifts rather than drops
    Tumble(motion_.x.data(), motion_.y.data(), motion_.vx.data(), motion_.vy.data(), motion_.spin.data(),
           motion_.angle.data(), looks_.size(), dt, _gravity * dt, drag);
}

void UiConfetti::BuildGeometry(engine::UiGeometry& geometry) {
    const engine::RectTransform* area = rectTransform();
    if (!area || looks_.empty()) return;
    const engine::Rect r = area->rect();
    const glm::vec4 tint = drawColor();
    constexpr std::array<glm::vec2, 4> kCorners{{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}};
    constexpr std::array<glm::vec2, 4> kUvs{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    std::array<glm::vec2, 4> corners;
    for (size_t p = 0; p < looks_.size(); ++p) {
        const Look& look = looks_[p];
        const glm::vec2 centre =
            glm::vec2(r.min.x + look.across * r.size.x, r.min.y) + glm::vec2(motion_.x[p], motion_.y[p]);
        const float radians = glm::radians(motion_.angle[p]);
        const float c = std::cos(radians), s = std::sin(radians);
        for (size_t i = 0; i < 4; ++i) {
            const glm::vec2 k = kCorners[i] * look.size;
            // Turns the scaled corner about the piece's own centre; scaling after the turn would
            // skew the paper.
            corners[i] = centre + glm::vec2(c * k.x - s * k.y, s * k.x + c * k.y);
        }
        geometry.AddPolygon(nullptr, corners, kUvs, look.color.rgba() * tint);
    }
}

}  // namespace Client::Ui

KESTRUM_REGISTER(Client::Ui::UiPunch, engine::Component, "UiPunch")
KESTRUM_REGISTER(Client::Ui::UiFlash, engine::Component, "UiFlash")
KESTRUM_REGISTER(Client::Ui::UiConfetti, engine::Graphic, "UiConfetti")
