#include "game/ui/span.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/ui/meter_swing.h"
#include "game/ui/meter_timeline.h"

namespace Client {

void Span::OnEnable() {
    Reset();
    _isCompleted = false;
}

void Span::Update() {
    if (!_isPlayed) return;
    const float f = AdvanceSwing(_markerTime, engine().time().unscaledDeltaTime, _markerSpeed);
    _marker->SetAnchoredPosition({f * _root->sizeDelta.x, 0});
    // Tested after the move, so the zone is the one of the place shown in the frame of the tap.
    if (_useMouseBreak && engine().input().pointerWentDown()) {
        _isCompleted = true;
        _isPlayed = false;
        Hide(1);
        const int32_t zone = GetMarkerPositionId();
        RecordMeterStop(*this, zone);
        if (onComplete.hasSubscribers()) onComplete.Invoke(zone);
    }
}

void Span::Show() {
    sceneObject().SetActive(true);
    RecordMeterShow(*this);
}

void Span::Hide() {
    sceneObject().SetActive(false);
}

void Span::Hide(float delay) {
    Invoke(static_cast<void (Span::*)()>(&Span::Hide), delay);
}

void Span::Reset() {
    _markerTime = 0;
    _marker->SetAnchoredPosition({0, 0});
}

int32_t Span::GetMarkerPositionId() const {
    const glm::vec2 marker(_marker->transform().position());
    int32_t result = 0;
    int32_t index = 0;
    for (const auto& child : _spansParent->sceneObject().children()) {
        ++index;
        const auto* zone = child->GetComponent<engine::RectTransform>();
        if (zone && zone->ContainsWorldPoint(marker)) result = index;
    }
    return result;
}

KESTRUM_REGISTER(Client::Span, engine::Component, "Span")

}  // namespace Client
