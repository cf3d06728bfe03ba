#pragma once
#include <glm/vec3.hpp>

#include "engine/core/color.h"

namespace engine {

// One world-space segment of the debug overlay (collider outlines, contacts, the navigation mesh).
struct DebugLine {
    glm::vec3 from{0};
    glm::vec3 to{0};
    Color color{1, 1, 1, 1};
};

}  // namespace engine
