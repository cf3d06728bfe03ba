#pragma once
#include <memory>

#include "engine/core/scene_object.h"

namespace engine {

// Copies an object tree outside any scene, running no callbacks; references that lead inside the tree are
// re-pointed to the copies. Used to include a template in a file that is being loaded.
std::unique_ptr<SceneObject> CopyDormantTree(const SceneObject& original);

}  // namespace engine
