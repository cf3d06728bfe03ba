#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/ui/timing_meter.h"

namespace Client {

// The timing meter whose arrow turns back and forth through an arc; the zones are angle ranges.
class UiArcSpan final : public TimingMeter {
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

    static void Reflect(engine::FieldList<UiArcSpan>& f) {
        f.Add("_ranges", &UiArcSpan::_ranges)
            .Add("_arrow", &UiArcSpan::_arrow)
            .Add("_arrowAngleMin", &UiArcSpan::_arrowAngleMin)
            .Add("_arrowAngleMax", &UiArcSpan::_arrowAngleMax)
            .Add<float>("_markerSpeed", &UiArcSpan::_markerSpeed)
            .Add<bool>("_useMouseBreak", &UiArcSpan::_useMouseBreak);
    }

    // The swing starts again from `_arrowAngleMin`.
    void OnEnable() override { _markerTime = 0; }

    // Starts the arrow and clears the completion.
    void Play();
    // The last range in array order that strictly contains the arrow's angle, or 0 when none does.
    int32_t GetMarkerPositionId() const override;

    float angle() const { return _angle; }

private:
    void PlaceMarker(float f) override;

    float _angle = 0;
};

}  // namespace Client
