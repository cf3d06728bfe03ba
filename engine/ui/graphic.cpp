/*
 * Finds the element's RectTransform through a cached reference, searching the object's components
 * again whenever that reference is empty.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"

namespace engine {

KESTRUM_REGISTER(Graphic, Component, "Graphic")

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rect_.get()) return rt;
    rect_ = sceneObject().GetComponent<RectTransform>();
    return rect_.get();
}

}  // namespace engine
