#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/image.h"

namespace engine {

// What the screen interface hands the renderer each frame: textured, coloured triangles in screen pixels
// (origin bottom left), already in draw order (back to front). A command with no image draws flat colour.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiDrawCommand {
    const Image* image = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
