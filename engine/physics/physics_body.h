#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

// A rigid body made of the colliders on its object and below it (those with no nearer body). A dynamic body
// is moved by the simulation, which writes its pose back to the transform; a kinematic one follows its
// transform and pushes dynamic bodies out of its way. Velocities are world units per second and angular
// velocities radians per second, about world axes; both are those of the centre of mass, which is the
// volume-weighted centre of the body's solid colliders (the object's origin when it has none).
class PhysicsBody final : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Damping of the linear and the angular velocity, as fractions lost per second.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // Sliding friction against what it touches (multiplied with the other side's; static colliders have 0.5).
    float friction() const { return friction_; }
    void SetFriction(float friction);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // Asleep: at rest long enough that the simulation stopped moving it until something touches it; a
    // kinematic body sleeps from the first step its transform did not move until it moves again.
    bool sleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(FieldList<PhysicsBody>& f) {
        f.Add("mass", &PhysicsBody::mass_)
            .Add("drag", &PhysicsBody::drag_)
            .Add("angularDrag", &PhysicsBody::angularDrag_)
            .Add("friction", &PhysicsBody::friction_)
            .Add("useGravity", &PhysicsBody::useGravity_)
            .Add("isKinematic", &PhysicsBody::isKinematic_);
    }

private:
    friend class PhysicsWorld;
    void SettingsChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float friction_ = 0.5f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    // Held here while the body is not simulated, handed to the simulation when it is.
    glm::vec3 velocity_{0};
    glm::vec3 angularVelocity_{0};
    BodyState* state_ = nullptr;
};

}  // namespace engine
