#pragma once
#include <glm/vec3.hpp>

#include "engine/core/color.h"

namespace engine {

// The look of the world: a soft sky gradient, a warm sun, hemisphere ambient light and gentle distance fog
// that fades into the horizon colour.
struct RenderSettings {
    Color skyTop{0.42f, 0.68f, 0.95f, 1};
    Color skyHorizon{0.86f, 0.93f, 0.98f, 1};
    Color skyBottom{0.74f, 0.80f, 0.84f, 1};
    Color ambientSky{0.46f, 0.50f, 0.58f, 1};
    Color ambientGround{0.30f, 0.27f, 0.25f, 1};
    // The sun when the scene has no DirectionalLight.
    glm::vec3 sunDirection{0.35f, -0.85f, 0.4f};
    Color sunColor{0.68f, 0.63f, 0.55f, 1};
    float sunShadowStrength = 0.65f;
    float fogStart = 30;
    float fogEnd = 140;
    float shadowDistance = 40;  // world units in front of the camera that get shadows
    // Texels along each side of the sun's square shadow map; the renderer follows a change at its next frame.
    // 1024 keeps the map at 2 MB; more sharpens the shadows' edges at four times the memory per doubling.
    int shadowMapSize = 1024;
};

}  // namespace engine
