/*
 * Passes a collider's changes on to the physics world: enabling and disabling it join and leave
 * that world, and a changed trigger flag or shape value is reported only while state_ is set.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

// Null stands for three cases: the collider has not joined, its state has no owner, or the owner
// has no body.
PhysicsBody* Collider::attachedBody() const {
    return state_ && state_->owner ? state_->owner->body : nullptr;
}

void Collider::OnEnable() {
    Join<PhysicsWorld>(*this);
}

void Collider::OnDisable() {
    Leave<PhysicsWorld>(*this);
}

void Collider::ShapeChanged() {
    if (state_) engine().Get<PhysicsWorld>().ColliderChanged(*this);  // joined: the world set state_
}

KESTRUM_REGISTER(Collider, Component, "Collider")

}  // namespace engine
