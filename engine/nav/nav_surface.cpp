#include "engine/nav/nav_surface.h"

#include <array>

#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

void NavSurface::AppendTo(NavGeometry& geometry) const {
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z; each face is two triangles.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 1, 3, 2},
        {4, 6, 7, 5},  // -z, +z
        {0, 4, 5, 1},
        {2, 3, 7, 6},  // -y, +y
        {0, 2, 6, 4},
        {1, 5, 7, 3},  // -x, +x
    }};
    const glm::mat4& toWorld = transform().localToWorld();
    const int first = static_cast<int>(geometry.vertices.size());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            center + size * glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        geometry.vertices.push_back(glm::vec3(toWorld * glm::vec4(corner, 1)));
    }
    for (const auto& q : kFaces)
        geometry.triangles.insert(geometry.triangles.end(), {first + q[0], first + q[1], first + q[2],
                                                             first + q[0], first + q[2], first + q[3]});
}

KESTRUM_REGISTER(NavSurface, Component, "NavSurface")

}  // namespace engine
