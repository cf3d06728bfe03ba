/*
 * Places the sliding marker and finds the zone under it, for the swing that TimingMeter drives.
 */
#include "game/ui/span.h"

#include "engine/core/scene_object.h"

namespace Client {

void Span::OnEnable() {
    Reset();
    _isCompleted = false;
}

void Span::PlaceMarker(float f) {
    // With a bar 400 wide, fraction 0.25 puts the marker at x = 100.
    _marker->SetAnchoredPosition({f * _root->sizeDelta().x, 0});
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
        // Counted before the rectangle check, so a child without one still uses up a number.
        ++index;
        const auto* zone = child->GetComponent<engine::RectTransform>();
        if (zone && zone->ContainsWorldPoint(marker)) result = index;
    }
    return result;
}

KESTRUM_REGISTER(Client::Span, engine::Component, "Span")

}  // namespace Client
