/*
 * Holds the GLSL for meshes, shadows, sky, lines, interface and billboards as vertex and fragment
 * pairs. Within a pair, each fragment input must match a vertex output by name and type. The C++
 * passes set uniforms by name, and the attribute locations must agree with the vertex layouts
 * bound for drawing, so a rename or renumbering has to be made on both sides. The mesh pair serves
 * surfaces and outlines alike: uOutlinePass at 1 pushes vertices out along the outline normal and
 * swaps in the outline colour.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {

// Per-instance attributes: the model matrix, its normal matrix (worked out once per instance rather than
// per vertex), colour, emissive, outline colour and width.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOutlineNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmissive;
layout(location = 12) in vec4 iOutline;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uOutlinePass;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
out vec4 vLightPosition;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 normalMatrix = mat3(iNormal0, iNormal1, iNormal2);
    vec3 normal = normalize(normalMatrix * aNormal);
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += normalize(normalMatrix * aOutlineNormal) * iOutline.w * uOutlinePass;
    vWorldPosition = world.xyz;
    vNormal = normal;
    vColor = mix(iColor, vec4(iOutline.rgb, 1.0), uOutlinePass);
    vEmissive = iEmissive.rgb * (1.0 - uOutlinePass);
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Sunlit maps the light-space position to 0..1 and averages four depth comparisons around it,
// softening shadow edges. Points outside the map count as lit. The bias grows from 0.0005 facing
// the light to 0.0015 at grazing angles, where self-shadowing is worst. uToLight must have unit
// length. Ambient light blends from ground to sky as the normal turns from down to up. Emissive is
// added after lighting, so shadows do not dim it, but fog does. Fog is squared to start gently:
// with a range of 50 to 150, a point 100 away gets 0.5 squared, a quarter fog.
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
in vec4 vLightPosition;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;

float Sunlit(vec3 normal) {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0015, 0.0005, max(dot(normal, uToLight), 0.0));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 0.75, p.z - bias));
    return lit * 0.25;
}

void main() {
    vec3 color = vColor.rgb;
    if (uLit > 0.5) {
        vec3 normal = normalize(vNormal);
        float diffuse = max(dot(normal, uToLight), 0.0);
        float sunlit = mix(1.0, Sunlit(normal), uShadowStrength);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, normal.y * 0.5 + 0.5);
        color *= ambient + uLightColor * diffuse * sunlit;
    }
    color += vEmissive;
    float fog = clamp((distance(vWorldPosition, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog), vColor.a);
}
)";

// Uses the mesh shader's locations for position and model matrix, so both passes can draw from the
// same vertex arrays. The transform must stay equal to the one behind vLightPosition, or the
// depths compared in Sunlit would not match. Outline width is ignored, so shadows follow the plain
// shape.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// The shadow test needs only the depth, which the rasterizer writes by itself; the colour carries
// no information.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the whole screen at the far plane; the colour follows the view ray's height.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the direction between them. Each point
// is divided by its own w first, because the inverse projection leaves it in homogeneous
// coordinates. Upwards the blend reaches uSkyTop at a ray height of 0.7 and is even at 0.35;
// downwards it reaches uSkyBottom at 0.4. Both branches give uSkyHorizon at height 0, so there is
// no seam.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 color = ray.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.7, ray.y))
                              : mix(uSkyHorizon, uSkyBottom, smoothstep(0.0, 0.4, -ray.y));
    fragColor = vec4(color, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. A segment whose ends differ
// in colour shows a gradient.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha passes through unchanged and has an effect only while blending is on.
const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Screen interface triangles: uTransform takes canvas pixels to clip space (an orthographic screen, or a
// world canvas's placement times the camera).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// The vertex colour tints the texel, alpha included, so a white opaque texel gives the plain
// vertex colour.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Camera-facing soft discs, one instance per particle.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreAndSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    vec3 world = iCentreAndSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCentreAndSize.w * 0.5;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A corner vector of length 1 lies half the billboard's size from its centre, so the size is the
// disc's diameter. Alpha is full up to 0.6 of the radius, half at 0.8 and zero from 1.0 on, which
// hides the quad's corners. The colour is not multiplied by alpha, so the blend function has to do
// that.
const char* const kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.6, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

}  // namespace engine::shaders
