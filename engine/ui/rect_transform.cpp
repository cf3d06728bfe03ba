#include "engine/ui/rect_transform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

KESTRUM_REGISTER(RectTransform, Component, "RectTransform")

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.min, 0}), t.TransformPoint({r.min.x, r.max().y, 0}),
            t.TransformPoint({r.max(), 0}), t.TransformPoint({r.max().x, r.min.y, 0})};
}

glm::vec3 RectTransform::worldCenter() const {
    return transform().TransformPoint({rect().center(), 0});
}

bool RectTransform::ContainsWorldPoint(glm::vec2 point) const {
    const glm::vec3 local = transform().InverseTransformPoint({point, transform().position().z});
    return rect().Contains(local);
}

RectTransform::~RectTransform() {
    if (watched_ && watched_->watcher() == this) watched_->Watch(nullptr);
}

void RectTransform::JoinLayout(Canvas& root, uint32_t node) {
    if (layoutRoot_.get() != &root) layoutRoot_ = &root;
    layoutNode_ = node;
    watched_ = &transform();
    watched_->Watch(this);
}

void RectTransform::LayoutChanged() {
    if (Canvas* root = layoutRoot_.get()) root->MarkNodeStale(layoutNode_);
}

void RectTransform::PlacementChanged() {
    // The layout's own moves, and moves of a Transform the layout does not place, change no layout.
    const glm::vec2 local(transform().localPosition());
    if (ownPlace_ || (hasPlaced_ && local == placed_)) return;
    // A move by code of a laid out element changes nothing but its anchored position, which is taken in now,
    // just as the next layout pass would: a flying icon costs no layout. Where that pass would also snap
    // the place to the anchored position's rounding, or has more to do, it is left to the pass.
    if (hasPlaced_ && !fieldsChanged_) {
        const glm::vec2 anchored = local - reference_;
        if (reference_ + anchored == local) {
            anchoredPosition_ = anchored;
            placed_ = local;
            return;
        }
    }
    LayoutChanged();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // Before its first layout the anchor reference point is not known yet; that layout places it.
    if (!hasPlaced_) {
        Set(anchoredPosition_, position);
        return;
    }
    anchoredPosition_ = position;
    placed_ = reference_ + position;
    Transform& t = transform();
    t.SetLocalPosition({placed_, t.localPosition().z});
}

void RectTransform::Layout(const Rect& parentRect) {
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    if (LaidOutIn(parentRect, local)) return;
    const glm::vec2 lowCorner = parentRect.min + anchorMin_ * parentRect.size;
    const glm::vec2 highCorner = parentRect.min + anchorMax_ * parentRect.size;
    size_ = highCorner - lowCorner + sizeDelta_;
    const glm::vec2 reference = lowCorner + (highCorner - lowCorner) * pivot_;

    if (hasPlaced_ ? glm::vec2(local) != placed_ : glm::vec2(local) != glm::vec2(0))
        anchoredPosition_ = glm::vec2(local) - (hasPlaced_ ? reference_ : reference);
    const glm::vec2 wanted = reference + anchoredPosition_;
    placed_ = wanted;
    reference_ = reference;
    hasPlaced_ = true;
    ownPlace_ = false;
    fieldsChanged_ = false;
    laidIn_ = parentRect;
    if (glm::vec2(local) != wanted) t.SetLocalPosition({wanted, local.z});
}

void RectTransform::LayoutAsRoot() {
    size_ = sizeDelta_;
    hasPlaced_ = false;
    ownPlace_ = true;
    fieldsChanged_ = false;
}

void RectTransform::LayoutOverScreen(glm::vec2 screenSize, float scale) {
    size_ = screenSize / scale;
    sizeDelta_ = size_;
    hasPlaced_ = false;
    ownPlace_ = false;
    fieldsChanged_ = false;
    Transform& t = transform();
    const glm::vec3 position{screenSize * pivot_, 0};
    if (t.position() != position) t.SetPosition(position);
    if (t.localScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
    if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace engine
