#include "game/ui/ui_arc_span.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/ui/meter_swing.h"
#include "game/ui/meter_timeline.h"

namespace Client {

void UiArcSpan::Update() {
    if (!_isPlayed) return;
    const float f = AdvanceSwing(_markerTime, engine().time().unscaledDeltaTime, _markerSpeed);
    _angle = std::lerp(_arrowAngleMin, _arrowAngleMax, std::clamp(f, 0.f, 1.f));
    _arrow->transform().SetLocalEulerAngles({0, 0, _angle});
    // Tested after the move, so the zone is the one of the angle shown in the frame of the tap.
    if (_useMouseBreak && engine().input().pointerWentDown()) {
        _isCompleted = true;
        _isPlayed = false;
        Hide(1);
        const int32_t zone = GetMarkerPositionId();
        RecordMeterStop(*this, zone);
        if (onComplete.hasSubscribers()) onComplete.Invoke(zone);
    }
}

void UiArcSpan::Show() {
    sceneObject().SetActive(true);
    RecordMeterShow(*this);
}

void UiArcSpan::Hide() {
    sceneObject().SetActive(false);
}

void UiArcSpan::Hide(float delay) {
    Invoke(static_cast<void (UiArcSpan::*)()>(&UiArcSpan::Hide), delay);
}

void UiArcSpan::Play() {
    _isPlayed = true;
    _isCompleted = false;
}

int32_t UiArcSpan::GetMarkerPositionId() const {
    int32_t result = 0;
    for (size_t i = 0; i < _ranges.size(); ++i)
        if (_ranges[i].minAngle < _angle && _angle < _ranges[i].maxAngle) result = static_cast<int32_t>(i);
    return result;
}

KESTRUM_REGISTER(Client::UiArcSpan, engine::Component, "UiArcSpan")

}  // namespace Client
