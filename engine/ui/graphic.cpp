#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"

namespace engine {

KESTRUM_REGISTER(Graphic, Component, "Graphic")

RectTransform* Graphic::rectTransform() const {
    return sceneObject().GetComponent<RectTransform>();
}

}  // namespace engine
