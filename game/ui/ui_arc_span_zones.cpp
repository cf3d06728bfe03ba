#include "game/ui/ui_arc_span_zones.h"

#include "engine/core/scene_object.h"

namespace Client {

void UiArcSpanZones::Awake() {
    const auto& ranges = _meter->_ranges;
    for (size_t i = 0; i < _zones.size(); ++i) {
        engine::UiImage& image = *_zones[i];
        image.sceneObject().SetActive(i < ranges.size());
        if (i >= ranges.size()) continue;
        // The arrow turns counter-clockwise for growing angles and stands upright at 0, so the wedge starts
        // at the top, turned by the range's start, and sweeps counter-clockwise over the range's width.
        image.fillMethod = engine::FillMethod::Radial360;
        image.fillOrigin = engine::FillOrigin::Top;
        image.fillClockwise = false;
        image.SetFillAmount((ranges[i].maxAngle - ranges[i].minAngle) / 360);
        image.transform().SetLocalEulerAngles({0, 0, ranges[i].minAngle});
    }
}

KESTRUM_REGISTER(Client::UiArcSpanZones, engine::Component, "UiArcSpanZones")

}  // namespace Client
