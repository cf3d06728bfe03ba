#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

// Carves its shape out of the navigation mesh while enabled; the mesh is whole again within a frame of
// disabling it. Moving it, or changing its shape, re-carves too.
class NavObstacle : public Component {
public:
    NavObstacleShape shape = NavObstacleShape::Box;
    glm::vec3 center{0};
    glm::vec3 size{1};  // a cylinder's diameter is the larger of x and z

    NavObstacleFootprint footprint() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(FieldList<NavObstacle>& f) {
        f.Add("shape", &NavObstacle::shape)
            .Add("center", &NavObstacle::center)
            .Add("size", &NavObstacle::size);
    }
};

}  // namespace engine
