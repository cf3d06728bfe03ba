#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect.h"

namespace engine {

// The rectangle of a screen interface element, placed inside its parent's rectangle by anchors (fractions of
// the parent's rectangle), a pivot (fraction of its own) and an anchored position (pivot offset from the
// anchor reference point). Its size is the anchors' span plus `sizeDelta`.
//
// The layout pass writes the pivot's place into the object's Transform (local x, y). Code may move the
// Transform instead (tweens, coin flights): the next layout pass then takes the new place into
// `anchoredPosition`, so whichever was changed last wins. Before its first layout, an element whose
// Transform was placed off its parent's origin (a copy made at a point, a stick shown under a finger) keeps
// that place; one left at the origin takes its authored `anchoredPosition`.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100};

    static void Reflect(FieldList<RectTransform>& f) {
        f.Add("anchorMin", &RectTransform::anchorMin)
            .Add("anchorMax", &RectTransform::anchorMax)
            .Add("pivot", &RectTransform::pivot)
            .Add("anchoredPosition", &RectTransform::anchoredPosition)
            .Add("sizeDelta", &RectTransform::sizeDelta);
    }

    // The rectangle in this object's local space (origin at the pivot), as of the last layout pass.
    Rect rect() const { return {-pivot * size_, size_}; }
    glm::vec2 size() const { return size_; }
    // Bottom left, top left, top right, bottom right, in world space (screen pixels on a screen canvas).
    std::array<glm::vec3, 4> worldCorners() const;
    glm::vec3 worldCenter() const;
    // Whether a world point (z ignored) falls inside the rectangle.
    bool ContainsWorldPoint(glm::vec2 point) const;

    // Moves the element to `position` now, so its world place reads right before the next layout pass.
    void SetAnchoredPosition(glm::vec2 position);

    // Places this rectangle inside its parent's rectangle (in the parent's local space). Does nothing when
    // neither that rectangle, nor the authored fields, nor the Transform's place changed since the last call.
    void Layout(const Rect& parentRect);
    // Whether Layout(parentRect) would change nothing while the Transform's local x, y are `local`; inline,
    // since the interface asks it of every element every frame.
    bool LaidOutIn(const Rect& parentRect, glm::vec2 local) const {
        return hasPlaced_ && local == placed_ && parentRect == laidIn_ && Inputs() == laidWith_;
    }
    // A root rectangle that is not laid out against a parent: its size is `sizeDelta`, its Transform stays.
    void LayoutAsRoot();
    // A root rectangle covering the screen at `scale` screen pixels per unit, pixels becoming world units.
    void LayoutOverScreen(glm::vec2 screenSize, float scale);

private:
    std::array<glm::vec2, 5> Inputs() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }

    glm::vec2 size_{100};
    Rect laidIn_{};                      // the parent rectangle of the last layout
    std::array<glm::vec2, 5> laidWith_;  // the fields after the last layout
    glm::vec2 placed_{0};     // local x, y the last layout wrote
    glm::vec2 reference_{0};  // anchor reference point of the last layout
    bool hasPlaced_ = false;
};

}  // namespace engine
