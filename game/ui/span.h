#pragma once
#include <cstdint>

#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/timing_meter.h"

namespace Client {

// The timing meter whose marker slides back and forth along a bar; the zones are the child rectangles of
// `_spansParent`.
class Span final : public TimingMeter {
public:
    engine::Ref<engine::RectTransform> _marker;
    engine::Ref<engine::RectTransform> _root;         // the bar: its size delta's x is the travel
    engine::Ref<engine::RectTransform> _spansParent;  // its children are the zones, in child order

    static void Reflect(engine::FieldList<Span>& f) {
        f.Add("_marker", &Span::_marker)
            .Add("_root", &Span::_root)
            .Add("_spansParent", &Span::_spansParent)
            .Add<float>("_markerSpeed", &Span::_markerSpeed)
            .Add<bool>("_useMouseBreak", &Span::_useMouseBreak);
    }

    void Awake() override { _isPlayed = false; }
    // Puts the marker back at the start and clears the completion.
    void OnEnable() override;

    // Starts the marker; completion is cleared by enabling, not here.
    void Play() {
        _isPlayed = true;
        StartTicks();
    }
    void Reset();
    // 1 + the index of the last zone whose rectangle holds the marker (left and bottom edges in, right and
    // top out), or 0 when none does.
    int32_t GetMarkerPositionId() const override;

private:
    void PlaceMarker(float f) override;
};

}  // namespace Client
