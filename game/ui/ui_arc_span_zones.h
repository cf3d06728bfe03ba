#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_image.h"
#include "game/ui/ui_arc_span.h"

namespace Client {

// Draws an arc meter's zones from its ranges, so the picture cannot drift from the arithmetic: zone image i
// becomes the wedge of range i, a radial fill turned to the range's start angle. Images beyond the ranges
// are hidden.
class UiArcSpanZones final : public engine::Component {
public:
    engine::Ref<UiArcSpan> _meter;
    std::vector<engine::Ref<engine::UiImage>> _zones;

    static void Reflect(engine::FieldList<UiArcSpanZones>& f) {
        f.Add("_meter", &UiArcSpanZones::_meter).Add("_zones", &UiArcSpanZones::_zones);
    }

    void Awake() override;
};

}  // namespace Client
