#pragma once
#include "engine/core/color.h"
#include "engine/core/reflect.h"

namespace engine {

// How a surface looks. Lit surfaces take the sun, its shadow and the sky's ambient light; flat ones show
// their base colour as is. An outline is a hull of `outlineWidth` world units drawn behind the surface.
struct Material {
    Color baseColor{1, 1, 1, 1};
    Color emissive{0, 0, 0, 1};
    bool lit = true;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;

    static void Reflect(FieldList<Material>& f) {
        f.Add("baseColor", &Material::baseColor)
            .Add("emissive", &Material::emissive)
            .Add("lit", &Material::lit)
            .Add("outlineColor", &Material::outlineColor)
            .Add("outlineWidth", &Material::outlineWidth);
    }
};

}  // namespace engine
