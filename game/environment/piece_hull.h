#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"

namespace Client::Environment {

// The hull of what a broken piece shows: its custom mesh or its built-in shape; a unit box when it shows
// nothing.
std::vector<glm::vec3> PieceHull(const engine::SceneObject& piece);

}  // namespace Client::Environment
