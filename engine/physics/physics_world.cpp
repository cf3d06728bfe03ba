#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

// Offsets and rotations closer than this count as unchanged, so following an animated kinematic body does
// not rebuild its shape every step.
constexpr float kPoseTolerance = 1e-5f;

btTransform PoseOf(const Transform& t) {
    return ToBullet(t.position(), t.rotation());
}

// Where Bullet holds the body: at its centre of mass.
btTransform SimulatedPose(const BodyState& b) {
    return PoseOf(b.body->transform()) * b.centre;
}

// The volume-weighted centre of the body's solid colliders, each measured by its bounds.
btTransform CentreOfMass(const std::vector<ColliderState*>& solids) {
    btVector3 sum(0, 0, 0);
    btScalar total = 0;
    for (const ColliderState* s : solids) {
        btVector3 low, high;
        s->shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        const btScalar volume = std::max(extent.x() * extent.y() * extent.z(), btScalar(1e-9));
        sum += s->offset.getOrigin() * volume;
        total += volume;
    }
    return btTransform(btQuaternion::getIdentity(), total > 0 ? sum / total : sum);
}

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBullet(t.TransformPoint(c.shapeCenter()), t.rotation());
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin().distance2(b.getOrigin()) < kPoseTolerance * kPoseTolerance &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < kPoseTolerance;
}

const void* OwnerOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Body)) return object->getUserPointer();
    return static_cast<const ColliderState*>(object->getUserPointer())->owner;
}

uint64_t ArticulationOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() != static_cast<int>(ObjectKind::Body)) return 0;
    return static_cast<const BodyState*>(object->getUserPointer())->articulation;
}

}  // namespace

bool OwnerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const void* owner = OwnerOf(a);
    if (owner && owner == OwnerOf(b)) return false;
    const uint64_t articulation = ArticulationOf(a);
    return !articulation || articulation != ArticulationOf(b);
}

namespace {
// Debian's Bullet times every step with its built-in profiler; nothing here reads the timings.
void EnterNoZone(const char*) {}
void LeaveNoZone() {}
}  // namespace

BulletWorld::BulletWorld() {
    btSetCustomEnterProfileZoneFunc(EnterNoZone);
    btSetCustomLeaveProfileZoneFunc(LeaveNoZone);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects' bounds are refreshed when code moves them, not every step.
    world.setForceUpdateAllAabbs(false);
    // Overlaps deeper than 2 cm are resolved without adding speed, so a body that runs into a wall stays
    // against it; shallower ones keep Bullet's usual correction, which holds stacks steady.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.02f;
    // Six solver passes, as common engines use by default, hold the game's stacks and rag dolls; Bullet's ten
    // cost a third more per step.
    world.getSolverInfo().m_numIterations = 6;
}

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorld>()) {
    SetGravity(gravity_);
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's world touches its objects when it goes, so they leave it first.
    for (auto& link : links_)
        if (link.simulated) bullet_->world.removeConstraint(link.constraint->bullet.get());
    links_.clear();
    for (auto& c : colliders_) {
        if (c->object) bullet_->world.removeCollisionObject(c->object.get());
        c->collider->state_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) bullet_->world.removeRigidBody(b->rigid.get());
        b->body->state_ = nullptr;
    }
    for (auto& [transform, follower] : followers_) follower.transform->Unfollow(follower);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(ToBullet(gravity));
    for (auto& b : bodies_) {
        const PhysicsBody& body = *b->body;
        if (!b->inWorld || body.isKinematic_ || !body.useGravity_) continue;
        b->rigid->setGravity(ToBullet(gravity));
        b->rigid->activate(true);
    }
}

// ---- the frame --------------------------------------------------------------------------------------------

void PhysicsWorld::Physics(Engine& engine) {
    accumulator_ += engine.time().deltaTime;
    int steps = 0;
    // The tolerance keeps frames of exactly one step from losing it to rounding.
    while (accumulator_ + 1e-7 >= kStepSeconds && steps < kMaxStepsPerFrame) {
        accumulator_ -= kStepSeconds;
        Step(engine);
        ++steps;
    }
    if (accumulator_ >= kStepSeconds)
        accumulator_ = std::fmod(accumulator_, static_cast<double>(kStepSeconds));
}

void PhysicsWorld::Step(Engine& engine) {
    Sync();
    FollowTransforms();
    Sync();
    MakeJoints();
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        b->velocityBeforeStep = b->rigid->getLinearVelocity();
        if (b->body->isKinematic_ && b->rigid->getActivationState() == ISLAND_SLEEPING) continue;
        const btTransform objectPose = b->rigid->getWorldTransform() * b->centre.inverse();
        for (ColliderState* t : b->triggers) t->object->setWorldTransform(objectPose * t->offset);
    }
    const bool simulated = bullet_->world.Step(kStepSeconds);
    SleepWoken();
    if (simulated) WriteBack();
    FindContacts(engine);
}

// ---- registration -----------------------------------------------------------------------------------------

void PhysicsWorld::Add(PhysicsBody& body) {
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.body = &body;
    b.id = nextId_++;
    b.depth = static_cast<int>(body.sceneObject().depth());
    b.empty = std::make_unique<btEmptyShape>();
    b.rigid =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, b.empty.get()));
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(static_cast<int>(ObjectKind::Body));
    b.rigid->setLinearVelocity(ToBullet(body.velocity_));
    b.rigid->setAngularVelocity(ToBullet(body.angularVelocity_));
    body.state_ = &b;
    auto at =
        std::upper_bound(bodies_.begin(), bodies_.end(), b.depth,
                         [](int depth, const std::unique_ptr<BodyState>& o) { return depth < o->depth; });
    bodies_.insert(at, std::move(state));
    b.follower = &Follow(body.transform());
    b.follower->body = &b;
    ownersDirty_ = true;
    anyBodyDirty_ = true;
}

void PhysicsWorld::Remove(PhysicsBody& body) {
    BodyState* b = body.state_;
    if (!b) return;
    body.velocity_ = ToGlm(b->rigid->getLinearVelocity());
    body.angularVelocity_ = ToGlm(b->rigid->getAngularVelocity());
    DropJoints(body);
    std::vector<ColliderState*> parts = b->solids;
    parts.insert(parts.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* c : parts) Unplace(*c);
    if (b->inWorld) bullet_->world.removeRigidBody(b->rigid.get());
    FollowedTransform& follower = *b->follower;
    follower.body = nullptr;
    Unfollow(follower);
    body.state_ = nullptr;
    std::erase_if(bodies_, [&](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    ownersDirty_ = true;
}

void PhysicsWorld::BodyChanged(PhysicsBody& body) {
    if (body.state_) MarkDirty(*body.state_);
}

void PhysicsWorld::Add(Collider& collider) {
    auto state = std::make_unique<ColliderState>();
    state->collider = &collider;
    state->id = nextId_++;
    collider.state_ = state.get();
    state->follower = &Follow(collider.transform());
    state->follower->colliders.push_back(state.get());
    colliders_.push_back(std::move(state));
    ownersDirty_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderState* c = collider.state_;
    if (!c) return;
    BodyState* owner = c->owner;
    Unplace(*c);
    // The owner's shape still lists this collider's shape until it is rebuilt.
    if (owner && owner->dirty) Rebuild(*owner);
    std::erase_if(touching_, [&](const Pair& p) { return p.a == c->id || p.b == c->id; });
    FollowedTransform& follower = *c->follower;
    std::erase(follower.colliders, c);
    Unfollow(follower);
    collider.state_ = nullptr;
    // Ids only grow, so the list is in their order.
    const auto at =
        std::lower_bound(colliders_.begin(), colliders_.end(), c->id,
                         [](const std::unique_ptr<ColliderState>& p, uint64_t id) { return p->id < id; });
    colliders_.erase(at);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    ColliderState* c = collider.state_;
    if (!c) return;
    c->shapeDirty = true;
    Unplace(*c);
    ownersDirty_ = true;
}

// ---- keeping Bullet in line with the scene ----------------------------------------------------------------

BodyState* PhysicsWorld::OwnerFor(const Collider& collider) const {
    // Every simulated body is followed on its own transform: one look-up for each object up the chain.
    for (const SceneObject* o = &collider.sceneObject(); o; o = o->parent()) {
        const auto found = followers_.find(&o->transform());
        if (found == followers_.end()) continue;
        if (BodyState* b = found->second.body; b && !b->body->destroyPending()) return b;
    }
    return nullptr;
}

void PhysicsWorld::MarkDirty(BodyState& b) {
    b.dirty = true;
    anyBodyDirty_ = true;
}

void PhysicsWorld::Sync() {
    if (ownersDirty_) ResolveOwners();
    if (!anyBodyDirty_) return;
    anyBodyDirty_ = false;
    for (auto& b : bodies_)
        if (b->dirty) Rebuild(*b);
}

void PhysicsWorld::ResolveOwners() {
    ownersDirty_ = false;
    for (auto& c : colliders_) {
        BodyState* owner = OwnerFor(*c->collider);
        if (!c->placed || c->owner != owner) {
            Unplace(*c);
            Place(*c, owner);
        }
    }
}

void PhysicsWorld::Place(ColliderState& c, BodyState* owner) {
    Collider& collider = *c.collider;
    const glm::vec3 scale = collider.transform().lossyScale();
    if (c.shapeDirty || scale != c.scale) {
        std::unique_ptr<CollisionShape> made = collider.MakeShape(scale);
        c.shape = made ? std::move(made->bullet) : nullptr;
        c.scale = scale;
        c.shapeDirty = false;
        if (c.shape) c.shape->setUserPointer(&c);
    }
    c.placed = true;
    c.owner = owner;
    c.version = collider.transform().version();
    if (!c.shape) return;
    const btTransform pose = ColliderPose(collider);
    if (owner) c.offset = PoseOf(owner->body->transform()).inverse() * pose;
    if (owner && !collider.isTrigger()) {
        owner->solids.push_back(&c);
        MarkDirty(*owner);
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c.object;
    object.setCollisionShape(c.shape.get());
    object.setUserPointer(&c);
    object.setUserIndex(static_cast<int>(ObjectKind::Collider));
    int group, mask;
    if (owner) {
        owner->triggers.push_back(&c);
        object.setWorldTransform(owner->rigid->getWorldTransform() * owner->centre.inverse() * c.offset);
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        group = kTrigger;
        mask = kTriggerTouches;
    } else {
        object.setWorldTransform(pose);
        const bool trigger = collider.isTrigger();
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        group = trigger ? kStaticTrigger : kStatic;
        mask = trigger ? kStaticTriggerTouches : kStaticTouches;
    }
    // A body's trigger moves with it and stays awake. A trigger of its own sleeps, so Bullet neither
    // refreshes its bounds nor tests it against sleeping bodies: one step awake finds a body already asleep
    // inside it, and the contact holds while both sleep.
    object.setActivationState(owner && collider.isTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    bullet_->world.addCollisionObject(&object, group, mask);
    if (!owner && collider.isTrigger()) Wake(c);
}

void PhysicsWorld::Wake(ColliderState& c) {
    if (c.object->getActivationState() == ACTIVE_TAG) return;
    c.object->forceActivationState(ACTIVE_TAG);
    awake_.push_back(&c);
}

void PhysicsWorld::SleepWoken() {
    for (ColliderState* c : awake_) c->object->forceActivationState(ISLAND_SLEEPING);
    awake_.clear();
}

void PhysicsWorld::Unplace(ColliderState& c) {
    std::erase(awake_, &c);
    if (c.object) {
        bullet_->world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (BodyState* owner = c.owner) {
        std::erase(owner->triggers, &c);
        if (std::erase(owner->solids, &c)) MarkDirty(*owner);
    }
    c.owner = nullptr;
    c.placed = false;
}

void PhysicsWorld::Rebuild(BodyState& b) {
    btRigidBody& rigid = *b.rigid;
    PhysicsBody& body = *b.body;
    if (b.inWorld) bullet_->world.removeRigidBody(&rigid);
    b.compound.reset();
    b.centre = CentreOfMass(b.solids);
    const btTransform fromCentre = b.centre.inverse();
    btCollisionShape* shape = b.empty.get();
    // A lone collider unturned from its body is used as it is: compounds cost more to collide.
    if (b.solids.size() == 1 && SamePose(fromCentre * b.solids[0]->offset, btTransform::getIdentity())) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (ColliderState* s : b.solids) b.compound->addChildShape(fromCentre * s->offset, s->shape.get());
        shape = b.compound.get();
    }
    rigid.setCollisionShape(shape);
    const bool solid = shape != b.empty.get();

    const bool kinematic = body.isKinematic_;
    float mass = body.mass_;
    if (!kinematic && !(mass > 0 && std::isfinite(mass))) {
        log::Warning("the PhysicsBody on '{}' has mass {}; it is simulated with mass 1",
                     body.sceneObject().path(), mass);
        mass = 1;
    }
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (solid)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia.setValue(mass, mass, mass);
    }
    rigid.setMassProps(kinematic ? 0 : mass, inertia);
    rigid.updateInertiaTensor();
    const int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags | (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    rigid.setFlags(BT_DISABLE_WORLD_GRAVITY);
    rigid.setDamping(std::clamp(body.drag_, 0.f, 1.f), std::clamp(body.angularDrag_, 0.f, 1.f));
    rigid.setFriction(std::max(0.f, body.friction_));
    rigid.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    for (ColliderState* t : b.triggers) t->object->forceActivationState(DISABLE_DEACTIVATION);
    rigid.setDeactivationTime(0);

    rigid.setWorldTransform(SimulatedPose(b));
    rigid.setInterpolationWorldTransform(SimulatedPose(b));
    b.version = body.transform().version();
    const int group = !solid ? 0 : kinematic ? kKinematic : kDynamic;
    const int mask = !solid ? 0 : kinematic ? kKinematicTouches : kDynamicTouches;
    bullet_->world.addRigidBody(&rigid, group, mask);
    rigid.setGravity(body.useGravity_ && !kinematic ? ToBullet(gravity_) : btVector3(0, 0, 0));
    b.inWorld = true;
    b.dirty = false;
    jointsStale_ = true;
}

FollowedTransform& PhysicsWorld::Follow(Transform& t) {
    const auto [at, made] = followers_.try_emplace(&t, t, moves_);
    FollowedTransform& follower = at->second;
    if (made) {
        t.Follow(follower);
        // Read, so the next move is told; looked at in the next step, as all that is new.
        t.version();
        follower.Moved();
    }
    return follower;
}

void PhysicsWorld::Unfollow(FollowedTransform& f) {
    if (f.body || !f.colliders.empty()) return;
    f.transform->Unfollow(f);
    std::erase(moves_, &f);
    followers_.erase(f.transform);
}

void PhysicsWorld::FollowTransforms() {
    // A move may also be a new parent, under another body or none; a collider on its body's own object keeps
    // that body wherever the object goes.
    auto moved = [&](ColliderState& c) {
        const uint64_t version = c.collider->transform().version();
        if (version == c.version) return false;
        c.version = version;
        const bool onOwner = c.owner && &c.owner->body->sceneObject() == &c.collider->sceneObject();
        if (!onOwner && OwnerFor(*c.collider) != c.owner) ownersDirty_ = true;
        return true;
    };
    auto rescaled = [&](ColliderState& c) {
        if (c.collider->transform().lossyScale() == c.scale) return false;
        ColliderChanged(*c.collider);
        return true;
    };
    // Only what was told of a move can have moved: the rest kept its version.
    draining_.swap(moves_);
    for (FollowedTransform* f : draining_) {
        f->queued = false;
        if (f->body) f->body->moved = true;
        for (ColliderState* c : f->colliders) {
            c->moved = true;
            if (c->owner)
                c->owner->moved = true;
            else if (c->object)
                movedStatics_.push_back(c);
        }
    }
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& rigid = *b->rigid;
        const bool kinematic = b->body->isKinematic_;
        // An awake kinematic body that did not move goes to sleep below.
        if (!b->moved && !(kinematic && rigid.getActivationState() != ISLAND_SLEEPING)) continue;
        const Transform& t = b->body->transform();
        const bool bodyMoved = t.version() != b->version;
        if (bodyMoved) {
            b->version = t.version();
            rigid.setWorldTransform(SimulatedPose(*b));
            // A kinematic body keeps its last pose as the interpolation pose: Bullet derives its velocity
            // from it.
            if (!kinematic) {
                rigid.setInterpolationWorldTransform(SimulatedPose(*b));
                rigid.activate(true);
            }
        }
        // Most steps move none of the body's colliders: then there is nothing to measure.
        followed_.clear();
        for (ColliderState* s : b->solids)
            if (s->moved && moved(*s)) followed_.push_back(s);
        const size_t movedSolids = followed_.size();
        for (ColliderState* s : b->triggers)
            if (s->moved && moved(*s)) followed_.push_back(s);
        if (kinematic) {
            const bool still = !bodyMoved && followed_.empty();
            if (still != (rigid.getActivationState() == ISLAND_SLEEPING)) SetKinematicAwake(*b, !still);
        }
        if (followed_.empty()) continue;
        const btTransform inverse = PoseOf(t).inverse();
        // Rescaling rebuilds a collider, which edits the body's lists: hence the copy.
        for (size_t i = 0; i < followed_.size(); ++i) {
            ColliderState& s = *followed_[i];
            if (rescaled(s)) continue;
            const btTransform offset = inverse * ColliderPose(*s.collider);
            if (i >= movedSolids) {
                s.offset = offset;
            } else if (!SamePose(offset, s.offset)) {
                s.offset = offset;
                MarkDirty(*b);
            }
        }
    }
    // In the order of their ids, as Bullet's bounds tree is updated in the order the colliders came.
    std::sort(movedStatics_.begin(), movedStatics_.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (ColliderState* c : movedStatics_) {
        if (c->owner || !c->object || !moved(*c) || rescaled(*c)) continue;
        c->object->setWorldTransform(ColliderPose(*c->collider));
        bullet_->world.updateSingleAabb(c->object.get());
        if (c->collider->isTrigger()) Wake(*c);
    }
    movedStatics_.clear();
    for (FollowedTransform* f : draining_) {
        if (f->body) f->body->moved = false;
        for (ColliderState* c : f->colliders) c->moved = false;
        f->transform->version();  // read, so the next move is told
    }
    draining_.clear();
}

void PhysicsWorld::SetKinematicAwake(BodyState& b, bool awake) {
    btRigidBody& rigid = *b.rigid;
    // Asleep, Bullet neither derives its velocity nor refreshes its bounds, nor tests it against what
    // sleeps; awake it must never sleep on its own, or a slow move would be missed.
    const int state = awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    rigid.forceActivationState(state);
    const btTransform objectPose = rigid.getWorldTransform() * b.centre.inverse();
    for (ColliderState* t : b.triggers) {
        t->object->forceActivationState(state);
        if (awake) continue;
        // Placed and measured once more, as the step would have.
        t->object->setWorldTransform(objectPose * t->offset);
        bullet_->world.updateSingleAabb(t->object.get());
    }
    if (awake) return;
    // It did not move since the last step: that step's velocity would have been none.
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
}

void PhysicsWorld::WriteBack() {
    std::vector<BodyState*> moved;
    for (auto& b : bodies_) {
        if (!b->inWorld || b->body->isKinematic_ || !b->rigid->isActive()) continue;
        const btTransform pose = b->rigid->getWorldTransform() * b->centre.inverse();
        b->body->transform().SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        moved.push_back(b.get());
    }
    // Children move with their parents, so versions are read once every body is in place.
    for (BodyState* b : moved) {
        b->version = b->body->transform().version();
        for (ColliderState* s : b->solids) s->version = s->collider->transform().version();
        for (ColliderState* s : b->triggers) s->version = s->collider->transform().version();
    }
}

}  // namespace engine
