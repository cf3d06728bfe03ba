/*
 * Keeps a body's settings and velocities usable whether or not it is simulated, which state_
 * tells. A changed setting is stored at once but only marks a joined body dirty; the world applies
 * it on rebuild, by its next step. Velocities go straight to Bullet.
 */
#include "engine/physics/physics_body.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

// Stored unchecked: the rebuild simulates a dynamic body of mass 0 with mass 1, while mass() still
// returns 0.
void PhysicsBody::SetMass(float mass) {
    mass_ = mass;
    SettingsChanged();
}

void PhysicsBody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    SettingsChanged();
}

void PhysicsBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    SettingsChanged();
}

void PhysicsBody::SetDrag(float drag) {
    // Clamped to 0..1 only in the rebuild, so 3 damps as 1.
    drag_ = drag;
    SettingsChanged();
}

void PhysicsBody::SetAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    SettingsChanged();
}

void PhysicsBody::SetFriction(float friction) {
    friction_ = friction;
    SettingsChanged();
}

glm::vec3 PhysicsBody::velocity() const {
    return state_ ? ToGlm(state_->rigid->getLinearVelocity()) : velocity_;
}

void PhysicsBody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (!state_) return;
    state_->rigid->setLinearVelocity(ToBullet(velocity));
    // A sleeping body is not moved, so the new velocity needs it awake.
    state_->rigid->activate(true);
}

glm::vec3 PhysicsBody::angularVelocity() const {
    return state_ ? ToGlm(state_->rigid->getAngularVelocity()) : angularVelocity_;
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (!state_) return;
    state_->rigid->setAngularVelocity(ToBullet(radiansPerSecond));
    state_->rigid->activate(true);
}

bool PhysicsBody::sleeping() const {
    return state_ && state_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::OnEnable() {
    Join<PhysicsWorld>(*this);
}

void PhysicsBody::OnDisable() {
    // PhysicsWorld::Remove copies Bullet's velocities back into the fields, so enabling again
    // resumes with them.
    Leave<PhysicsWorld>(*this);
}

void PhysicsBody::SettingsChanged() {
    if (state_) engine().Get<PhysicsWorld>().BodyChanged(*this);  // joined: the world set state_
}

KESTRUM_REGISTER(PhysicsBody, Component, "PhysicsBody")

}  // namespace engine
