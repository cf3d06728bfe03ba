/*
 * Turns the authored sizes of box, sphere, capsule and hull colliders into Bullet shapes. A setter
 * stores its value and then calls ShapeChanged, which reaches the world only once the collider has
 * joined; MakeShape later reads the stored values together with the scale it is given. The centre
 * takes no part in MakeShape, so it is left to shapeCenter. Values that make no shape end in
 * NoShape, which logs the reason and returns null.
 */
#include "engine/physics/colliders.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

// Hull points lie on the surface; Bullet's default margin of 4 cm would grow every piece visibly.
constexpr float kHullMargin = 0.01f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Compares magnitudes, so a mirrored axis counts by its size: -3 and 2 give 3.
float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

std::unique_ptr<CollisionShape> Made(std::unique_ptr<btCollisionShape> shape) {
    return std::make_unique<CollisionShape>(CollisionShape{std::move(shape)});
}

std::unique_ptr<CollisionShape> NoShape(const Collider& c, const char* why) {
    log::Warning("{} on '{}' makes no shape: {}", c.TypeName(), c.sceneObject().path(), why);
    return nullptr;
}

}  // namespace

// There is no test for an equal value here or in the other setters, so setting the same value
// again still reports a change.
void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<CollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    // Bullet takes half extents, and abs keeps them positive under a mirroring scale: size (1, 2,
    // 1) with scale (-2, 1, 1) gives (1, 1, 0.5).
    const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    if (!Finite(half)) return NoShape(*this, "its size is not a finite number");
    return Made(std::make_unique<btBoxShape>(ToBullet(half)));
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<CollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 with scale (1, -3, 2) gives
    // 1.5.
    const float r = std::abs(radius_) * MaxAbs(MaxAbs(scale.x, scale.y), scale.z);
    if (!std::isfinite(r)) return NoShape(*this, "its radius is not a finite number");
    return Made(std::make_unique<btSphereShape>(r));
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    axis_ = axis;
    ShapeChanged();
}

std::unique_ptr<CollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    const int along = static_cast<int>(axis_);
    // The two axes across the capsule set its radius and the one along it sets its length. With
    // axis Y, radius 0.5, height 2 and scale (2, 3, 1), r is 1 and straight is 6 - 2 = 4. With
    // scale (3, 1, 1), r is 1.5 and 2 - 3 is raised to 0, which leaves a sphere.
    const float r = std::abs(radius_) * MaxAbs(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    // Bullet measures only the straight part between the caps.
    const float straight = std::max(0.f, std::abs(height_ * scale[along]) - 2 * r);
    // Both are tested because an infinite radius drives straight to 0, which looks valid by
    // itself.
    if (!std::isfinite(r) || !std::isfinite(straight))
        return NoShape(*this, "its size is not a finite number");
    switch (axis_) {
        case CapsuleAxis::X:
            return Made(std::make_unique<btCapsuleShapeX>(r, straight));
        case CapsuleAxis::Y:
            return Made(std::make_unique<btCapsuleShape>(r, straight));
        case CapsuleAxis::Z:
            return Made(std::make_unique<btCapsuleShapeZ>(r, straight));
    }
    // Reached only when axis_ holds none of the three named values.
    return nullptr;
}

void MeshCollider::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

std::unique_ptr<CollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) const {
    if (vertices_.size() < 4) return NoShape(*this, "a convex hull needs at least 4 vertices");
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& v : vertices_) {
        if (!Finite(v)) return NoShape(*this, "a vertex is not a finite number");
        // The scale's sign is kept, so a negative axis mirrors the hull. Passing false puts off
        // the bounds, which are then computed once after the last point instead of for each one.
        hull->addPoint(ToBullet(v * scale), false);
    }
    hull->recalcLocalAabb();
    // Points inside the hull are never the farthest in any direction, so dropping them keeps the
    // shape and shortens Bullet's searches over the points.
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    return Made(std::move(hull));
}

KESTRUM_REGISTER(BoxCollider, Collider, "BoxCollider")
KESTRUM_REGISTER(SphereCollider, Collider, "SphereCollider")
KESTRUM_REGISTER(CapsuleCollider, Collider, "CapsuleCollider")
KESTRUM_REGISTER(MeshCollider, Collider, "MeshCollider")

}  // namespace engine
