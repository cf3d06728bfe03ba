#pragma once
#include <cstdint>
#include <deque>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/debug_line.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/system.h"
#include "engine/physics/collision.h"

namespace engine {

class Collider;
class Joint;
class PhysicsBody;
struct BodyState;
struct ColliderState;
struct FollowedTransform;
struct BulletWorld;
struct JointConstraint;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

enum class TriggerHits { Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
    Ref<PhysicsBody> body;  // absent for a static collider
};

// The rigid-body simulation: steps a Bullet world at a fixed 50 Hz from the engine's physics hook, keeps it
// in line with the scene's bodies, colliders and joints, and delivers trigger and collision contacts.
//
// Contacts: an enter when two colliders start touching, an exit when they stop, each once, to the live
// components of each collider's object and of its body's object; trigger callbacks when either collider is
// a trigger, collision callbacks otherwise. They come after the step that found them, exits before enters. A
// collider that is disabled or destroyed while touching gets no exit, and neither does the collider it
// touched; one that is enabled again starts afresh. Two static colliders never touch, nor do two kinematic
// solid ones, nor a kinematic and a static solid one; triggers touch everything else, other triggers
// included.
//
// Moves made by code (Transform::version) are picked up at the start of each physics step.
class PhysicsWorld final : public System {
public:
    static constexpr float kStepSeconds = 1.f / 50;
    // At most this many steps run in one frame: a longer frame slows the simulation down instead.
    static constexpr int kMaxStepsPerFrame = 8;

    PhysicsWorld();
    ~PhysicsWorld() override;

    const glm::vec3& gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    void Physics(Engine& engine) override;
    // Runs one fixed step now (the frame hook calls it as game time accumulates).
    void Step(Engine& engine);

    // The nearest collider on a layer of `layerMask` that the ray from `origin` along `direction` meets
    // within `maxDistance`. Triggers are skipped unless asked for. Sees colliders added since the last step,
    // and code's moves as of the last step.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, TriggerHits triggers = TriggerHits::Ignore);

    // Collider outlines, joint frames and contact points, for a debug view.
    std::vector<DebugLine> DebugLines();

    // Registration, called by the components as they are enabled and disabled.
    void Add(PhysicsBody& body);
    void Remove(PhysicsBody& body);
    void BodyChanged(PhysicsBody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ColliderChanged(Collider& collider);
    void Add(Joint& joint);
    void Remove(Joint& joint);

private:
    // Two colliders touching, by id, lower first.
    struct Pair {
        uint64_t a, b;
        ColliderState* first;
        ColliderState* second;
        bool trigger;
    };
    struct Event;
    struct JointLink {
        Joint* joint;
        PhysicsBody* own;
        PhysicsBody* other;
        std::unique_ptr<JointConstraint> constraint;
        bool simulated = false;  // in Bullet's solver
    };

    void Sync();
    void MarkDirty(BodyState& b);
    void ResolveOwners();
    // The nearest simulated body on the collider's object or above it.
    BodyState* OwnerFor(const Collider& collider) const;
    void Place(ColliderState& c, BodyState* owner);
    void Unplace(ColliderState& c);
    // Keeps a trigger of its own awake for the next step, to test it against sleeping bodies.
    void Wake(ColliderState& c);
    void SleepWoken();
    void Rebuild(BodyState& b);
    // The record of the bodies and colliders on `t`, made when the first of them comes; it is told of moves.
    FollowedTransform& Follow(Transform& t);
    // Drops the record once nothing on its transform is left.
    void Unfollow(FollowedTransform& f);
    // Brings Bullet in line with the transforms told of a move since the last step, and puts to sleep the
    // kinematic bodies that did not move.
    void FollowTransforms();
    // A kinematic body that did not move since the last step, nor did any of its colliders, sleeps with its
    // triggers until one of them moves.
    void SetKinematicAwake(BodyState& b, bool awake);
    void MakeJoints();
    // A joint between kinematic bodies, or a kinematic body and the world, moves nothing: it stays out of
    // the solver until one of its bodies is simulated.
    void SimulateJoints();
    // Gives the bodies tied together by simulated joints their shared articulation, which never collides
    // with itself.
    void Articulate();
    void DropJoints(const PhysicsBody& body);
    void WriteBack();
    void FindContacts(Engine& engine);
    void Deliver(Engine& engine, const std::vector<Event>& events);
    ColliderState* ColliderAt(const void* object, int childIndex) const;

    std::unique_ptr<BulletWorld> bullet_;
    glm::vec3 gravity_{0, -9.81f, 0};
    double accumulator_ = 0;
    uint64_t nextId_ = 1;
    bool ownersDirty_ = false;
    bool anyBodyDirty_ = false;  // a body is marked to be rebuilt
    bool articulationsDirty_ = false;
    // A joint came or went, or a body was rebuilt (it may have entered the world or changed its kind): the
    // joints are looked at in the next step, and otherwise not.
    bool jointsStale_ = false;
    std::vector<ColliderState*> awake_;     // triggers of their own woken for the coming step
    std::vector<ColliderState*> followed_;  // the colliders FollowTransforms walks, reused every step
    // Its elements stay where they are as it grows: each is told of its transform's moves.
    std::unordered_map<const Transform*, FollowedTransform> followers_;
    std::vector<FollowedTransform*> moves_;           // told of a move since the last step
    std::vector<FollowedTransform*> draining_;        // moves_ as a step takes them, reused every step
    std::vector<ColliderState*> movedStatics_;        // colliders of no body among them, by id
    std::vector<std::unique_ptr<BodyState>> bodies_;  // parents before children
    // By id. A scene taken down removes its colliders in that order, from the front: a deque closes the
    // gap from the nearer end.
    std::deque<std::unique_ptr<ColliderState>> colliders_;
    std::vector<Joint*> joints_;
    std::vector<JointLink> links_;  // joints in the simulation
    std::vector<Pair> touching_;    // by collider ids, lower first
};

}  // namespace engine
