#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/ui/event.h"

namespace Client {

// A timing meter whose arrow turns back and forth through an arc by itself until the player taps; the
// zone is the angle range the arrow stands in. Runs on unscaled time, so a paused game does not slow it.
class UiArcSpan final : public engine::Component {
public:
    struct Range {
        float minAngle = 0;
        float maxAngle = 0;
        static void Reflect(engine::FieldList<Range>& f) {
            f.Add("minAngle", &Range::minAngle).Add("maxAngle", &Range::maxAngle);
        }
    };

    std::vector<Range> _ranges;
    engine::Ref<engine::SceneObject> _arrow;  // turned about its own z axis
    float _arrowAngleMin = -30;
    float _arrowAngleMax = 30;
    float _markerSpeed = 1;      // half-swings per second
    bool _useMouseBreak = false;  // whether a tap stops the meter

    Ui::Event<int32_t> onComplete;

    static void Reflect(engine::FieldList<UiArcSpan>& f) {
        f.Add("_ranges", &UiArcSpan::_ranges)
            .Add("_arrow", &UiArcSpan::_arrow)
            .Add("_arrowAngleMin", &UiArcSpan::_arrowAngleMin)
            .Add("_arrowAngleMax", &UiArcSpan::_arrowAngleMax)
            .Add("_markerSpeed", &UiArcSpan::_markerSpeed)
            .Add("_useMouseBreak", &UiArcSpan::_useMouseBreak);
    }

    void OnEnable() override { _markerTime = 0; }
    void Update() override;

    void Show();
    void Hide();
    // Hides after `delay` seconds and returns at once.
    void Hide(float delay);
    void Play();
    // Freezes the arrow where it is; completes nothing.
    void Stop() { _isPlayed = false; }
    // The last range in array order that strictly contains the arrow's angle, or 0 when none does.
    int32_t GetMarkerPositionId() const;

    bool isCompleted() const { return _isCompleted; }
    bool isPlayed() const { return _isPlayed; }
    float angle() const { return _angle; }

private:
    float _markerTime = 0;
    bool _isPlayed = false;
    float _angle = 0;
    bool _isCompleted = false;
};

}  // namespace Client
