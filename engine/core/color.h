/*
 * Holds an RGBA colour as four floats, opaque white by default.
 */
#pragma once
#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    glm::vec4 rgba() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

}  // namespace engine
