#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

// The rectangle of a screen interface element, placed inside its parent's rectangle by anchors (fractions of
// the parent's rectangle), a pivot (fraction of its own) and an anchored position (pivot offset from the
// anchor reference point). Its size is the anchors' span plus `sizeDelta`.
//
// The layout pass writes the pivot's place into the object's Transform (local x, y). Code may move the
// Transform instead (tweens, coin flights): the new place is taken into `anchoredPosition` (at once for an
// element already laid out, else by the next layout pass), so whichever was changed last wins. Before its first layout, an element whose
// Transform was placed off its parent's origin (a copy made at a point, a stick shown under a finger) keeps
// that place; one left at the origin takes its authored `anchoredPosition`.
//
// The authored fields change only through the setters, which tell the element's canvas that its layout
// is stale, as do a move of the Transform by code that the element cannot take in by itself and the element
// being enabled or disabled: a canvas nothing told is not laid out again.
class RectTransform : public Component, private PlacementWatcher {
public:
    ~RectTransform() override;

    static void Reflect(FieldList<RectTransform>& f) {
        f.Add("anchorMin", &RectTransform::anchorMin_)
            .Add("anchorMax", &RectTransform::anchorMax_)
            .Add("pivot", &RectTransform::pivot_)
            .Add("anchoredPosition", &RectTransform::anchoredPosition_)
            .Add("sizeDelta", &RectTransform::sizeDelta_);
    }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 anchor) { Set(anchorMin_, anchor); }
    void SetAnchorMax(glm::vec2 anchor) { Set(anchorMax_, anchor); }
    void SetAnchors(glm::vec2 anchor) {
        SetAnchorMin(anchor);
        SetAnchorMax(anchor);
    }
    void SetPivot(glm::vec2 pivot) { Set(pivot_, pivot); }
    void SetSizeDelta(glm::vec2 size) { Set(sizeDelta_, size); }
    // Moves the element to `position` now, so its world place reads right before the next layout pass
    // (which then has nothing to do for it, unless it was never laid out).
    void SetAnchoredPosition(glm::vec2 position);

    // The rectangle in this object's local space (origin at the pivot), as of the last layout pass.
    Rect rect() const { return {-pivot_ * size_, size_}; }
    glm::vec2 size() const { return size_; }
    // Bottom left, top left, top right, bottom right, in world space (screen pixels on a screen canvas).
    std::array<glm::vec3, 4> worldCorners() const;
    glm::vec3 worldCenter() const;
    // Whether a world point (z ignored) falls inside the rectangle.
    bool ContainsWorldPoint(glm::vec2 point) const;

    // The root canvas whose tree this element is laid out in, and its place in that tree: the canvas is told
    // when this element's layout goes stale, and lays out again only it and what is below it.
    void JoinLayout(Canvas& root, uint32_t node);

    // Places this rectangle inside its parent's rectangle (in the parent's local space). Does nothing when
    // neither that rectangle, nor the authored fields, nor the Transform's place changed since the last call.
    void Layout(const Rect& parentRect);
    // Whether Layout(parentRect) would change nothing while the Transform's local x, y are `local`; inline,
    // since a stale canvas asks it of every element.
    bool LaidOutIn(const Rect& parentRect, glm::vec2 local) const {
        return hasPlaced_ && !fieldsChanged_ && local == placed_ && parentRect == laidIn_;
    }
    // A root rectangle that is not laid out against a parent: its size is `sizeDelta`, its Transform stays.
    void LayoutAsRoot();
    // A root rectangle covering the screen at `scale` screen pixels per unit, pixels becoming world units.
    void LayoutOverScreen(glm::vec2 screenSize, float scale);

    void OnEnable() override { LayoutChanged(); }
    void OnDisable() override { LayoutChanged(); }

private:
    void Set(glm::vec2& field, glm::vec2 value) {
        if (field == value) return;
        field = value;
        fieldsChanged_ = true;
        LayoutChanged();
    }
    void LayoutChanged();
    void PlacementChanged() override;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0};
    glm::vec2 sizeDelta_{100};

    glm::vec2 size_{100};
    Rect laidIn_{};           // the parent rectangle of the last layout
    glm::vec2 placed_{0};     // local x, y the last layout wrote
    glm::vec2 reference_{0};  // anchor reference point of the last layout
    Ref<Canvas> layoutRoot_;
    uint32_t layoutNode_ = 0;
    Transform* watched_ = nullptr;  // its object's, which outlives it
    bool hasPlaced_ = false;
    bool fieldsChanged_ = false;  // since the last layout
    bool ownPlace_ = false;       // a world canvas's root: its Transform is not the layout's
};

}  // namespace engine
