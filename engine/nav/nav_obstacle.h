#pragma once
#include <array>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

enum class NavObstacleShape { Box, Cylinder };
constexpr auto EnumNames(NavObstacleShape) {
    return std::array{std::pair{NavObstacleShape::Box, "Box"},
                      std::pair{NavObstacleShape::Cylinder, "Cylinder"}};
}

// The obstacle's placement in world space, as the mesh carves it.
struct NavObstacleFootprint {
    NavObstacleShape shape = NavObstacleShape::Box;
    glm::vec3 center{0};
    glm::vec3 halfExtents{0};  // a cylinder's radius is x, its half height y
    float yawRadians = 0;
    bool operator==(const NavObstacleFootprint&) const = default;
};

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
