#include "engine/ui/rect_transform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/scene_object.h"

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

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition = position;
    // Before its first layout the anchor reference point is not known yet; that layout places it.
    if (!hasPlaced_) return;
    placed_ = reference_ + position;
    Transform& t = transform();
    t.SetLocalPosition({placed_, t.localPosition().z});
}

void RectTransform::Layout(const Rect& parentRect) {
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    if (LaidOutIn(parentRect, local)) return;
    const glm::vec2 lowCorner = parentRect.min + anchorMin * parentRect.size;
    const glm::vec2 highCorner = parentRect.min + anchorMax * parentRect.size;
    size_ = highCorner - lowCorner + sizeDelta;
    const glm::vec2 reference = lowCorner + (highCorner - lowCorner) * pivot;

    if (hasPlaced_ ? glm::vec2(local) != placed_ : glm::vec2(local) != glm::vec2(0))
        anchoredPosition = glm::vec2(local) - (hasPlaced_ ? reference_ : reference);
    const glm::vec2 wanted = reference + anchoredPosition;
    if (glm::vec2(local) != wanted) t.SetLocalPosition({wanted, local.z});
    placed_ = wanted;
    reference_ = reference;
    hasPlaced_ = true;
    laidIn_ = parentRect;
    laidWith_ = Inputs();
}

void RectTransform::LayoutAsRoot() {
    size_ = sizeDelta;
    hasPlaced_ = false;
}

void RectTransform::LayoutOverScreen(glm::vec2 screenSize, float scale) {
    size_ = screenSize / scale;
    sizeDelta = size_;
    Transform& t = transform();
    const glm::vec3 position{screenSize * pivot, 0};
    if (t.position() != position) t.SetPosition(position);
    if (t.localScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
    if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    hasPlaced_ = false;
}

}  // namespace engine
