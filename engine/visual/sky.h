#pragma once
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

// A scene's sky: the gradient behind everything, whose horizon colour the distance fog also fades into.
// The last one enabled is used; with none the renderer's default sky shows.
class Sky : public Component {
public:
    Color top{0.42f, 0.68f, 0.95f, 1};
    Color horizon{0.86f, 0.93f, 0.98f, 1};
    Color bottom{0.74f, 0.80f, 0.84f, 1};

    static void Reflect(FieldList<Sky>& f) {
        f.Add("top", &Sky::top).Add("horizon", &Sky::horizon).Add("bottom", &Sky::bottom);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
