#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/event.h"

namespace Client {

// A timing meter whose marker slides back and forth along a bar by itself until the player taps; the
// zones are the child rectangles of `_spansParent`. Runs on unscaled time.
class Span final : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _marker;
    engine::Ref<engine::RectTransform> _root;         // the bar: its size delta's x is the travel
    engine::Ref<engine::RectTransform> _spansParent;  // its children are the zones, in child order
    float _markerSpeed = 1;                           // half-swings per second
    bool _useMouseBreak = false;                      // whether a tap stops the meter

    Ui::Event<int32_t> onComplete;

    static void Reflect(engine::FieldList<Span>& f) {
        f.Add("_marker", &Span::_marker)
            .Add("_root", &Span::_root)
            .Add("_spansParent", &Span::_spansParent)
            .Add("_markerSpeed", &Span::_markerSpeed)
            .Add("_useMouseBreak", &Span::_useMouseBreak);
    }

    void Awake() override { _isPlayed = false; }
    void OnEnable() override;
    void Update() override;

    void Show();
    void Hide();
    // Hides after `delay` seconds and returns at once.
    void Hide(float delay);
    // Starts the marker; completion is cleared by enabling, not here.
    void Play() { _isPlayed = true; }
    void Stop() { _isPlayed = false; }
    void Reset();
    // 1 + the index of the last zone whose rectangle holds the marker (left and bottom edges in, right and
    // top out), or 0 when none does.
    int32_t GetMarkerPositionId() const;

    bool isCompleted() const { return _isCompleted; }
    bool isPlayed() const { return _isPlayed; }

private:
    float _markerTime = 0;
    bool _isPlayed = false;
    bool _isCompleted = false;
};

}  // namespace Client
