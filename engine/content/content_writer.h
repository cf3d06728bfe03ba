#pragma once
#include "engine/core/json.h"
#include "engine/core/scene.h"

namespace engine {

// Writes objects back in the form the loader reads: every authored field, references inside the written
// objects as "@Path" / "@Path:Type", assets and templates as their content paths. A reference to anything
// else (an object outside, an asset made in code) throws ContentError.
Json WriteSceneJson(const Scene& scene);
Json WriteTemplateJson(const SceneObject& root);

}  // namespace engine
