#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

struct CollisionShape;

class PhysicsBody;
class PhysicsWorld;
struct ColliderState;

// A shape on its object's layer, scaled by the object's lossy scale. It moves with the nearest enabled
// PhysicsBody on its object or an ancestor; without one it is static and follows its transform when code
// moves it. A trigger reports overlaps and pushes nothing.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The body this collider moves with as of the last physics step; nullptr for a static collider.
    PhysicsBody* attachedBody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(FieldList<Collider>& f) { f.Add("isTrigger", &Collider::isTrigger_); }

    // The shape in the collider's own frame, with `scale` applied, centred on the origin (the centre offset
    // is applied by the world); nullptr, with a warning, when the authored values make no shape.
    virtual std::unique_ptr<CollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    virtual glm::vec3 shapeCenter() const { return glm::vec3(0); }

protected:
    // Setters of shape values call this so the world rebuilds the shape before its next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    ColliderState* state_ = nullptr;
};

}  // namespace engine
