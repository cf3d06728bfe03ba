#pragma once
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
        f.Add("_graphic", &UiFlash::_graphic).Add("_alpha", &UiFlash::_alpha).Add("_seconds", &UiFlash::_seconds);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Flash();

private:
    engine::Routine Fade();
    void SetAlpha(float alpha);

    engine::RoutineHandle running_;
};

}  // namespace Client::Ui
