#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

struct NavGeometry;

// Marks a box (in its object's space) whose upward faces agents can walk on; read when a scene starts.
class NavSurface : public Component {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};

    // Appends the box's twelve triangles in world space.
    void AppendTo(NavGeometry& geometry) const;

    static void Reflect(FieldList<NavSurface>& f) {
        f.Add("center", &NavSurface::center).Add("size", &NavSurface::size);
    }
};

}  // namespace engine
