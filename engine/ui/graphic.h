#pragma once
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

// A visible screen interface element drawn in its object's RectTransform. A raycast target takes pointer
// presses in its rectangle (it may be fully transparent: nothing is drawn then, but it still takes them).
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    static void Reflect(FieldList<Graphic>& f) {
        f.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
    }

    // A colour multiplied into `color` while drawing (a button's pressed look); not authored.
    const glm::vec4& tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }
    glm::vec4 drawColor() const { return color.rgba() * tint_; }

    // The element's RectTransform, or nullptr when its object has none.
    RectTransform* rectTransform() const;
    // Appends this element's triangles (in its local space) to the frame's geometry.
    virtual void BuildGeometry(UiGeometry& geometry) = 0;

private:
    glm::vec4 tint_{1};
    mutable Ref<RectTransform> rect_;  // found once, looked for again only once it is gone
};

}  // namespace engine
