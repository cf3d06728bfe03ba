#pragma once
#include <memory>

#include "engine/core/scene_object.h"

namespace engine {

// Copies an object tree outside any scene, running no callbacks: every object with its pose and flags, every
// component with its authored fields. References that lead inside the tree are re-pointed to the copies.
// Throws std::logic_error for a component whose type is not registered as creatable.
std::unique_ptr<SceneObject> CopyTree(const SceneObject& original);

}  // namespace engine
