#pragma once
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle: `min` is the bottom-left corner.
struct Rect {
    glm::vec2 min{0};
    glm::vec2 size{0};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Left and bottom edges are inside, right and top edges are not.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
