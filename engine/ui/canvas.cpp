#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

KESTRUM_REGISTER(Canvas, Component, "Canvas")
KESTRUM_REGISTER(CanvasScaler, Component, "CanvasScaler")

void Canvas::OnEnable() {
    Join<UiSystem>(*this);
}

void Canvas::OnDisable() {
    Leave<UiSystem>(*this);
}

float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    if (scaled_.screen == screenSize && scaled_.reference == referenceResolution &&
        scaled_.match == matchWidthOrHeight)
        return scaled_.factor;
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    scaled_ = {screenSize, referenceResolution, matchWidthOrHeight,
               std::exp2(byWidth + (byHeight - byWidth) * match)};
    return scaled_.factor;
}

}  // namespace engine
