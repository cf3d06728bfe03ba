#include "game/ui/timing_meter.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/report/timeline.h"

namespace Client {

void TimingMeter::Update() {
    if (!_isPlayed) return;
    _markerTime = std::fmod(_markerTime + engine().time().unscaledDeltaTime * _markerSpeed, 2.f);
    // Ping-pong of length 1; the clock is wrapped into [0, 2) first, so a negative speed swings too.
    const float wrapped = _markerTime - std::floor(_markerTime / 2) * 2;
    PlaceMarker(1 - std::abs(wrapped - 1));
    // Tested after the move, so the zone is the one of the place shown in the frame of the tap.
    if (!_useMouseBreak || !engine().input().pointerWentDown()) {
        TickOnZoneChange();
        return;
    }
    _isCompleted = true;
    _isPlayed = false;
    Hide(1);
    const int32_t zone = GetMarkerPositionId();
    if (auto* timeline = engine().Find<engine::Timeline>())
        timeline->Record("meter-stop", {{"meter", sceneObject().name()}, {"zone", zone}});
    if (onComplete.hasSubscribers()) onComplete.Invoke(zone);
}

void TimingMeter::TickOnZoneChange() {
    const int32_t zone = GetMarkerPositionId();
    if (zone == _tickZone) return;
    const bool first = _tickZone == kNoZone;
    _tickZone = zone;
    if (first) return;
    if (auto* timeline = engine().Find<engine::Timeline>())
        timeline->Record("meter-zone", {{"meter", sceneObject().name()}, {"zone", zone}});
}

void TimingMeter::Show() {
    sceneObject().SetActive(true);
    if (auto* timeline = engine().Find<engine::Timeline>())
        timeline->Record("meter-show", {{"meter", sceneObject().name()}});
}

void TimingMeter::Hide() {
    sceneObject().SetActive(false);
}

void TimingMeter::Hide(float delay) {
    Invoke(static_cast<void (TimingMeter::*)()>(&TimingMeter::Hide), delay);
}

}  // namespace Client
