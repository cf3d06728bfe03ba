#pragma once

namespace engine::shaders {

// Bodies of GLSL shaders written to compile both as "#version 330 core" and as "#version 300 es",
// so the same sources serve phones; the version line is added when they are compiled.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

}  // namespace engine::shaders
