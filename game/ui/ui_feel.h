#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"

namespace Client::Ui {

// A scale punch: the object swells to `_scale` times its size and settles back over `_seconds`.
// `_scale` 1 keeps it still (frames that must not move).
class UiPunch final : public engine::Component {
public:
    float _scale = 1.25f;
    float _seconds = 0.18f;

    static void Reflect(engine::FieldList<UiPunch>& f) {
        f.Add("_scale", &UiPunch::_scale).Add("_seconds", &UiPunch::_seconds);
    }

    void OnDisable() override;
    // A punch under way starts over from the object's resting size.
    void Punch();

private:
    engine::Routine Swell();

    engine::RoutineHandle running_;
    glm::vec3 rest_{1};
};

// A brief flash of a full-screen graphic: its alpha jumps to `_alpha` and fades to nothing over `_seconds`.
// While enabled it is published in the scene links, where the game's feedback finds it. `_alpha` 0 keeps it
// dark.
class UiFlash final : public engine::Component {
public:
    engine::Ref<engine::Graphic> _graphic;
    float _alpha = 0.55f;
    float _seconds = 0.22f;

    static void Reflect(engine::FieldList<UiFlash>& f) {
        f.Add("_graphic", &UiFlash::_graphic)
            .Add("_alpha", &UiFlash::_alpha)
            .Add("_seconds", &UiFlash::_seconds);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Flash();

private:
    engine::Routine Fade();
    void SetAlpha(float alpha);

    engine::RoutineHandle running_;
};

// Confetti over a screen: while enabled, `_count` paper pieces burst up from the bottom edge of its
// rectangle, tumble and fall for `_lifetime` seconds. It draws the pieces itself, one element rather than an
// object per piece, with the screen, so no overlay dims it. `_count` 0 keeps the screen still.
class UiConfetti final : public engine::Graphic {
public:
    int32_t _count = 70;
    float _lifetime = 2.6f;
    float _speed = 2700;    // canvas units a second, upward at the burst
    float _gravity = 1800;  // canvas units a second squared
    glm::vec2 _size{22, 34};
    std::vector<engine::Color> _colors{
        {1, 0.82f, 0.25f, 1}, {1, 0.37f, 0.64f, 1}, {0.35f, 0.8f, 1, 1}, {0.5f, 0.9f, 0.4f, 1}};
    uint32_t _seed = 7;  // the pattern is the same every time, apart from the game's random numbers

    UiConfetti() { raycastTarget = false; }

    static void Reflect(engine::FieldList<UiConfetti>& f) {
        f.Add("_count", &UiConfetti::_count)
            .Add("_lifetime", &UiConfetti::_lifetime)
            .Add("_speed", &UiConfetti::_speed)
            .Add("_gravity", &UiConfetti::_gravity)
            .Add("_size", &UiConfetti::_size)
            .Add("_colors", &UiConfetti::_colors)
            .Add("_seed", &UiConfetti::_seed);
    }

    struct Piece {
        float across;      // where on the bottom edge it started, as a fraction of the width
        glm::vec2 offset;  // of its centre from that point, canvas units
        glm::vec2 size;
        glm::vec2 velocity;
        float spin;   // degrees a second
        float angle;  // degrees
        engine::Color color;
    };
    size_t pieceCount() const { return looks_.size(); }
    Piece piece(size_t i) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void BuildGeometry(engine::UiGeometry& geometry) override;

private:
    // What a piece keeps from its burst on.
    struct Look {
        float across;
        glm::vec2 size;
        engine::Color color;
    };
    // What moves, one array per field, so a frame's step runs straight through them.
    struct Motion {
        std::vector<float> x, y, vx, vy, spin, angle;
        std::array<std::vector<float>*, 6> fields() { return {&x, &y, &vx, &vy, &spin, &angle}; }
    };
    void Clear();

    std::vector<Look> looks_;
    Motion motion_;
    float age_ = 0;
};

}  // namespace Client::Ui
