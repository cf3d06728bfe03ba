#pragma once
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

namespace engine {

enum class PrimitiveMesh : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone, Custom };
constexpr auto EnumNames(PrimitiveMesh) {
    using P = PrimitiveMesh;
    return std::array{std::pair{P::Box, "Box"},         std::pair{P::Sphere, "Sphere"},
                      std::pair{P::Capsule, "Capsule"}, std::pair{P::Cylinder, "Cylinder"},
                      std::pair{P::Plane, "Plane"},     std::pair{P::Cone, "Cone"},
                      std::pair{P::Custom, "Custom"}};
}

// Triangles with per-vertex normals. Front faces wind clockwise seen from outside, as they appear on a
// left-handed screen. Outline normals are averaged over every vertex at the same place, so an outline hull
// pushed out along them stays closed at hard edges.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec3> outlineNormals;
    std::vector<uint32_t> indices;
};

// Unit-sized shapes centred on the origin: a 1-wide box, a 1-wide sphere, a 2-high capsule and cylinder of
// radius 0.5, a 10 x 10 plane facing +y, and a 1-high cone of radius 0.5.
MeshData MakePrimitive(PrimitiveMesh shape);

// A mesh from authored positions and triangles, with smooth normals. Throws std::invalid_argument naming
// the problem when the indices do not make whole triangles or point past the positions.
MeshData MakeMesh(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices);

}  // namespace engine
