#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "game/ui/event.h"

namespace Client {

// What the timing meters share: a marker that swings back and forth by itself on unscaled time (so a slowed
// or paused game does not slow it) until a tap, where the primary pointer goes down anywhere, stops it, when
// tap-stop is on. The meter then completes with the zone of the place shown in that frame and hides itself a
// second later. The meters record "meter-show" and "meter-stop" on the timeline, named by their object, and
// "meter-zone" whenever the swinging marker moves into another zone, so the player hears it tick past the
// zones' edges.
class TimingMeter : public engine::Component {
public:
    float _markerSpeed = 1;       // half-swings per second
    bool _useMouseBreak = false;  // whether a tap stops the meter

    Ui::Event<int32_t> onComplete;

    void Update() final;

    void Show();
    void Hide();
    // Hides after `delay` seconds and returns at once.
    void Hide(float delay);
    // Freezes the marker where it is; completes nothing.
    void Stop() { _isPlayed = false; }
    virtual int32_t GetMarkerPositionId() const = 0;

    bool isCompleted() const { return _isCompleted; }
    bool isPlayed() const { return _isPlayed; }

protected:
    // Puts the marker at swing fraction `f`: 0 at the start of the swing, 1 at its far end.
    virtual void PlaceMarker(float f) = 0;
    // A new swing: its first place sets the zone the ticks count from.
    void StartTicks() { _tickZone = kNoZone; }

    float _markerTime = 0;  // in [0, 2) for a positive speed
    bool _isPlayed = false;
    bool _isCompleted = false;

private:
    static constexpr int32_t kNoZone = -1;

    void TickOnZoneChange();

    int32_t _tickZone = kNoZone;  // the zone of the last place shown, while swinging
};

}  // namespace Client
