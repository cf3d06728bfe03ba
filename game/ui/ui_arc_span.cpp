/*
 * Maps the swing fraction from TimingMeter to an arrow angle and finds the range holding it.
 */
#include "game/ui/ui_arc_span.h"

#include <algorithm>
#include <cmath>

namespace Client {

void UiArcSpan::PlaceMarker(float f) {
    // With the default limits -30 and 30, fraction 0.75 gives 15 degrees.
    _angle = std::lerp(_arrowAngleMin, _arrowAngleMax, std::clamp(f, 0.f, 1.f));
    _arrow->transform().SetLocalEulerAngles({0, 0, _angle});
}

void UiArcSpan::Play() {
    _isPlayed = true;
    _isCompleted = false;
    StartTicks();
}

int32_t UiArcSpan::GetMarkerPositionId() const {
    int32_t result = 0;
    // Both bounds are exclusive, so an angle exactly on an edge shared by two ranges is in
    // neither.
    for (size_t i = 0; i < _ranges.size(); ++i)
        if (_ranges[i].minAngle < _angle && _angle < _ranges[i].maxAngle) result = static_cast<int32_t>(i);
    return result;
}

KESTRUM_REGISTER(Client::UiArcSpan, engine::Component, "UiArcSpan")

}  // namespace Client
