/*
 * Turns an obstacle's own shape, center and size, together with its transform, into the world
 * footprint that a mesh carves. Setters that change a value, and moves, go through Changed, which
 * only flags the joined system; the system later reads the footprint itself. With no system
 * joined, a change is just stored.
 */
#include "engine/nav/nav_obstacle.h"

#include <cmath>
#include <glm/common.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_system.h"

namespace engine {

NavObstacleFootprint NavObstacle::footprint() const {
    const Transform& t = transform();
    const glm::vec3 half = glm::abs(size_ * t.lossyScale()) * 0.5f;
    NavObstacleFootprint f{.shape = shape_, .center = t.TransformPoint(center_)};
    if (shape_ == NavObstacleShape::Cylinder) {
        // Size (2, 1, 3) at scale 1 gives radius 1.5; yaw stays 0.
        f.halfExtents = {std::max(half.x, half.z), half.y, std::max(half.x, half.z)};
        return f;
    }
    f.halfExtents = half;
    // The tile cache turns boxes about the vertical only; its angle runs from +x towards -z.
    const glm::vec3 right = t.TransformDirection({1, 0, 0});
    // A quarter turn taking +x to -z gives atan2(1, 0), a yaw of +90 degrees.
    f.yawRadians = std::atan2(-right.z, right.x);
    return f;
}

void NavObstacle::SetShape(NavObstacleShape shape) {
    if (shape == shape_) return;
    shape_ = shape;
    Changed();
}

void NavObstacle::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    Changed();
}

void NavObstacle::SetSize(const glm::vec3& size) {
    if (size == size_) return;
    size_ = size;
    Changed();
}

void NavObstacle::Moved() {
    Changed();
}

void NavObstacle::Changed() {
    if (system_) system_->ObstacleChanged();
}

void NavObstacle::OnEnable() {
    Join<NavSystem>(*this);
}

void NavObstacle::OnDisable() {
    Leave<NavSystem>(*this);
}

KESTRUM_REGISTER(NavObstacle, Component, "NavObstacle")

}  // namespace engine
