/*
 * Declares the box, sphere, capsule and convex hull colliders, each holding its authored values in
 * the object's local space. Getters read the values, setters also report the change through the
 * base class, and Reflect lists the fields by name. MakeShape builds the scaled shape without the
 * centre, which shapeCenter supplies separately, so a new kind of collider with an offset has to
 * override both.
 */
#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    const glm::vec3& size() const { return size_; }
    void SetCenter(const glm::vec3& center);
    void SetSize(const glm::vec3& size);

    std::unique_ptr<CollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }

    // These are pointers to the fields themselves, so a write made through them does not call
    // ShapeChanged as the setters do.
    static void Reflect(FieldList<BoxCollider>& f) {
        f.Add("center", &BoxCollider::center_).Add("size", &BoxCollider::size_);
    }

private:
    glm::vec3 center_{0};
    // Full edge lengths before scaling, not half extents; the default is a unit cube.
    glm::vec3 size_{1};
};

class SphereCollider final : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(const glm::vec3& center);
    void SetRadius(float radius);

    std::unique_ptr<CollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }

    static void Reflect(FieldList<SphereCollider>& f) {
        f.Add("center", &SphereCollider::center_).Add("radius", &SphereCollider::radius_);
    }

private:
    glm::vec3 center_{0};
    float radius_ = 0.5f;
};

// The order matters: MakeShape casts the value to an int and uses it as an index into the scale,
// with X as 0, Y as 1 and Z as 2.
enum class CapsuleAxis { X, Y, Z };
// A new axis needs a pair here as well as a case in CapsuleCollider::MakeShape.
constexpr auto EnumNames(CapsuleAxis) {
    return std::array{std::pair{CapsuleAxis::X, "X"}, std::pair{CapsuleAxis::Y, "Y"},
                      std::pair{CapsuleAxis::Z, "Z"}};
}

// `height` is the whole length along `axis`, caps included.
class CapsuleCollider final : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    CapsuleAxis axis() const { return axis_; }
    void SetCenter(const glm::vec3& center);
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetAxis(CapsuleAxis axis);

    std::unique_ptr<CollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }

    static void Reflect(FieldList<CapsuleCollider>& f) {
        f.Add("center", &CapsuleCollider::center_)
            .Add("radius", &CapsuleCollider::radius_)
            .Add("height", &CapsuleCollider::height_)
            .Add("axis", &CapsuleCollider::axis_);
    }

private:
    glm::vec3 center_{0};
    float radius_ = 0.5f;
    // With the default radius of 0.5 the caps take up 1 of these 2 units, leaving a straight part
    // of 1.
    float height_ = 2;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

// The convex hull of a point cloud in the object's local space (typically a mesh's vertices).
class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    // Taken by value and moved into place, so a caller that passes a temporary or moves its vector
    // avoids a copy.
    void SetVertices(std::vector<glm::vec3> vertices);

    std::unique_ptr<CollisionShape> MakeShape(const glm::vec3& scale) const override;

    static void Reflect(FieldList<MeshCollider>& f) { f.Add("vertices", &MeshCollider::vertices_); }

private:
    // The points carry their own offset, which is why this class has no centre and leaves
    // shapeCenter at the base's zero.
    std::vector<glm::vec3> vertices_;
};

}  // namespace engine
