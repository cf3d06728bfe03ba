#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>

#include "engine/ui/ui_draw_list.h"

namespace engine {

class UiResources;

// Appends one element's triangles to the frame's draw list, taking local points through the element's
// matrix, and merges consecutive polygons that share an image and a space into one command.
class UiGeometry {
public:
    UiGeometry(UiDrawList& list, UiResources& resources) : list_(list), resources_(resources) {}

    UiResources& resources() const { return resources_; }
    void SetPlacement(const glm::mat4& localToSpace, int32_t space) {
        matrix_ = localToSpace;
        space_ = space;
    }
    // A convex polygon as a fan from its first point; positions in the element's local space.
    void AddPolygon(const Image* image, std::span<const glm::vec2> positions, std::span<const glm::vec2> uvs,
                    const glm::vec4& color);
    // A rectangle with uv (0,0) at `min` and (1,1) at `max` unless given.
    void AddQuad(const Image* image, glm::vec2 min, glm::vec2 max, const glm::vec4& color,
                 glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});

private:
    UiDrawList& list_;
    UiResources& resources_;
    glm::mat4 matrix_{1};
    int32_t space_ = kScreenSpace;
};

}  // namespace engine
