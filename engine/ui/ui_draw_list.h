#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/image.h"

namespace engine {

// What the screen interface hands the renderer each frame: textured, coloured triangles, already in draw
// order (back to front). A command with no image draws flat colour. Colours are straight (not premultiplied)
// alpha; text atlases are white with coverage in alpha.
//
// Screen commands (space == kScreenSpace) have positions in screen pixels, origin bottom left, and are drawn
// over the scene. World commands have positions on the plane z = 0 of a world-space canvas;
// worldMatrices[space] takes them to world space, and the renderer draws them with the scene's camera. World
// commands come first.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

inline constexpr int32_t kScreenSpace = -1;

struct UiDrawCommand {
    const Image* image = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int32_t space = kScreenSpace;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    std::vector<glm::mat4> worldMatrices;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        worldMatrices.clear();
    }
};

}  // namespace engine
