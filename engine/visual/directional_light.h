#pragma once
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

// The sun: shines along its object's +z and casts the shadows. The last one enabled is used; with none
// the renderer's default sun shines.
class DirectionalLight : public Component {
public:
    Color color{0.68f, 0.63f, 0.55f, 1};
    float intensity = 1;
    float shadowStrength = 0.65f;  // 0: no shadow, 1: only ambient light in the shadow

    static void Reflect(FieldList<DirectionalLight>& f) {
        f.Add("color", &DirectionalLight::color)
            .Add("intensity", &DirectionalLight::intensity)
            .Add("shadowStrength", &DirectionalLight::shadowStrength);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
