#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

PhysicsBody* Collider::attachedBody() const {
    return state_ && state_->owner ? state_->owner->body : nullptr;
}

void Collider::OnEnable() {
    world_ = JoinPhysics(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
    world_ = nullptr;
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(*this);
}

KESTRUM_REGISTER(Collider, Component, "Collider")

}  // namespace engine
