/*
 * Draws a sprite or flat colour over an element's rectangle, cut down to its filled part.
 * BuildGeometry looks the sprite up when the path changes, gets the visible shape from ComputeFill
 * in unit-square coordinates, and uses those points twice: scaled to the rectangle as positions,
 * and unchanged as uvs. A partial fill therefore crops the picture instead of squeezing it.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_resources.h"

namespace engine {

KESTRUM_REGISTER(UiImage, Graphic, "Image")

namespace {

FillShape Rectangle(glm::vec2 min, glm::vec2 max) {
    FillShape s;
    s.points[0] = min;
    s.points[1] = {min.x, max.y};
    s.points[2] = max;
    s.points[3] = {max.x, min.y};
    s.count = 4;
    return s;
}

// The point of the unit square's edge seen from its centre at `degrees` (0 = right, counter-clockwise);
// angles are measured in the square's own coordinates, so the corners sit at 45 + 90k.
glm::vec2 EdgePoint(float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d{std::cos(r), std::sin(r)};
    // Dividing by the larger component pushes the direction out to the square's edge: 45 degrees
    // gives (1, 1), 0 degrees gives (1, 0.5).
    return glm::vec2(0.5f) + 0.5f * d / std::max(std::abs(d.x), std::abs(d.y));
}

FillShape Radial(FillOrigin origin, float amount, bool clockwise) {
    constexpr float kStart[] = {270, 0, 90, 180};  // Bottom, Right, Top, Left
    const float start = kStart[static_cast<int>(origin)];
    const float sweep = 360 * amount * (clockwise ? -1.f : 1.f);
    FillShape s;
    s.points[s.count++] = {0.5f, 0.5f};
    s.points[s.count++] = EdgePoint(start);
    // Corners strictly between the start and the end, in sweep order.
    const float step = clockwise ? -90.f : 90.f;
    float corner =
        clockwise ? std::floor((start - 45) / 90) * 90 + 45 : std::ceil((start - 45) / 90) * 90 + 45;
    if (corner == start) corner += step;
    // From a start of 90, clockwise with amount 0.25, the sweep ends at 0 and takes in the corner
    // at 45. Less than a full turn meets at most four corners, so seven of the eight points
    // suffice.
    for (; clockwise ? corner > start + sweep : corner < start + sweep; corner += step)
        s.points[s.count++] = EdgePoint(corner);
    s.points[s.count++] = EdgePoint(start + sweep);
    return s;
}

}  // namespace

FillShape ComputeFill(FillMethod method, FillOrigin origin, float amount, bool clockwise) {
    // fillAmount is a public field, so a value may arrive without passing through SetFillAmount.
    amount = std::clamp(amount, 0.f, 1.f);
    // Tested before the amount, so an image without a fill method shows whole even at 0.
    if (method == FillMethod::None) return Rectangle({0, 0}, {1, 1});
    if (amount <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal:
            return origin == FillOrigin::Right ? Rectangle({1 - amount, 0}, {1, 1})
                                               : Rectangle({0, 0}, {amount, 1});
        case FillMethod::Vertical:
            return origin == FillOrigin::Top ? Rectangle({0, 1 - amount}, {1, 1})
                                             : Rectangle({0, 0}, {1, amount});
        case FillMethod::Radial360:
            return amount >= 1 ? Rectangle({0, 0}, {1, 1}) : Radial(origin, amount, clockwise);
        case FillMethod::None:
            break;
    }
    return {};
}

void UiImage::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.f, 1.f);
}

void UiImage::BuildGeometry(UiGeometry& geometry) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    // A failed lookup is remembered as nullptr too, and is not repeated until the path changes.
    if (sprite != resolvedPath_) {
        resolvedPath_ = sprite;
        resolved_ = sprite.empty() ? nullptr : geometry.resources().sprites().Get(sprite);
    }
    const FillShape shape = ComputeFill(fillMethod, fillOrigin, fillAmount, fillClockwise);
    const Rect r = rt->rect();
    std::array<glm::vec2, 8> positions;
    for (size_t i = 0; i < shape.count; ++i) positions[i] = r.min + shape.points[i] * r.size;
    geometry.AddPolygon(resolved_, std::span(positions.data(), shape.count),
                        std::span(shape.points.data(), shape.count), drawColor());
}

}  // namespace engine
