#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavSystem;

// Carves its shape out of the navigation mesh while enabled; the mesh is whole again within a frame of
// disabling it. Moving it, or changing its shape, re-carves too: it tells the navigation system of either,
// which looks at its obstacles only in a frame where one of them changed.
class NavObstacle : public Component, private MoveFollower {
public:
    NavObstacleShape shape() const { return shape_; }
    const glm::vec3& center() const { return center_; }
    const glm::vec3& size() const { return size_; }  // a cylinder's diameter is the larger of x and z
    void SetShape(NavObstacleShape shape);
    void SetCenter(const glm::vec3& center);
    void SetSize(const glm::vec3& size);

    NavObstacleFootprint footprint() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(FieldList<NavObstacle>& f) {
        f.Add("shape", &NavObstacle::shape_)
            .Add("center", &NavObstacle::center_)
            .Add("size", &NavObstacle::size_);
    }

private:
    friend class NavSystem;
    // Its transform or one above it moved.
    void Moved() override;
    void Changed();

    NavObstacleShape shape_ = NavObstacleShape::Box;
    glm::vec3 center_{0};
    glm::vec3 size_{1};
    NavSystem* system_ = nullptr;  // the one it is carved into, while enabled
};

}  // namespace engine
