/*
 * Tracks what the interface must redo when a canvas or its scaler changes, and works out the
 * screen scale. Setters ignore equal values, then mark the layout stale or report a new order
 * through ui_, which is null outside an interface. Stale marks gather until LayoutDone clears
 * them.
 */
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

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    // The mode decides whether the canvas covers the screen, so the layout changes along with the
    // order; a new sort order alone moves no element.
    MarkLayoutStale();
    if (ui_) ui_->OrderChanged();
}

void Canvas::SetSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    if (ui_) ui_->OrderChanged();
}

void Canvas::MarkLayoutStale() {
    layoutStale_ = true;
    if (ui_) ui_->LayoutStale();
}

void Canvas::MarkNodeStale(uint32_t node) {
    // Enough for a few moving elements; a larger change is cheaper laid out in one walk.
    constexpr size_t kMostStaleNodes = 16;
    if (layoutStale_) return;
    // The 17th mark switches to a whole layout. Repeated nodes are not filtered out and count as
    // well.
    if (staleNodes_.size() < kMostStaleNodes)
        staleNodes_.push_back(node);
    else
        layoutStale_ = true;
    if (ui_) ui_->LayoutStale();
}

void CanvasScaler::SetReferenceResolution(glm::vec2 resolution) {
    if (resolution == referenceResolution_) return;
    referenceResolution_ = resolution;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (match == matchWidthOrHeight_) return;
    matchWidthOrHeight_ = match;
    Changed();
}

void CanvasScaler::Changed() {
    if (Canvas* canvas = canvas_.get()) canvas->MarkLayoutStale();
}

// Blends in logarithms so that ratios count evenly: a 1000x1000 reference on a 2000x8000 screen
// gives 1 and 3, and a match of 0.5 gives 2^2 = 4. Sizes of zero or less have no usable logarithm
// and give 1.
float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    if (scaled_.screen == screenSize && scaled_.reference == referenceResolution_ &&
        scaled_.match == matchWidthOrHeight_)
        return scaled_.factor;
    const float match = std::clamp(matchWidthOrHeight_, 0.f, 1.f);
    const float byWidth = std::log2(screenSize.x / referenceResolution_.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution_.y);
    scaled_ = {screenSize, referenceResolution_, matchWidthOrHeight_,
               std::exp2(byWidth + (byHeight - byWidth) * match)};
    return scaled_.factor;
}

}  // namespace engine
