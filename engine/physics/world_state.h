#pragma once
// The Bullet side of bodies and colliders; only the physics module's sources see it.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

class Collider;
class PhysicsBody;
struct BodyState;
struct FollowedTransform;

// What the colliders' and joints' makers hand over, kept out of the public headers.
struct CollisionShape {
    std::unique_ptr<btCollisionShape> bullet;
};
struct JointFrames {
    btRigidBody& own;
    btRigidBody& other;
    btTransform ownFrame, otherFrame;  // on each body, the joint's axis along the frame's x
};
struct JointConstraint {
    std::unique_ptr<btTypedConstraint> bullet;
};

// What a Bullet collision object stands for, kept in its user index.
enum class ObjectKind { Body = 1, Collider = 2 };

struct ColliderState {
    Collider* collider;
    uint64_t id;
    FollowedTransform* follower;  // of its transform
    bool placed = false;
    bool moved = false;  // its transform was told of a move since the last step
    BodyState* owner = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers have an object of their own; solid colliders of a body are parts of it.
    std::unique_ptr<btCollisionObject> object;
    btTransform offset = btTransform::getIdentity();  // from the owner body, or from the world when static
    glm::vec3 scale{1};                               // the lossy scale the shape was made for
    uint64_t version = ~uint64_t{0};
    bool shapeDirty = true;
};

struct BodyState {
    PhysicsBody* body;
    uint64_t id;
    FollowedTransform* follower;  // of its transform
    int depth = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> rigid;
    // The centre of mass in the body's object frame; Bullet places the body by it.
    btTransform centre = btTransform::getIdentity();
    std::vector<ColliderState*> solids;
    std::vector<ColliderState*> triggers;
    uint64_t version = ~uint64_t{0};
    bool dirty = true;
    bool inWorld = false;
    bool moved = false;  // it or one of its colliders was told of a move since the last step
    btVector3 velocityBeforeStep{0, 0, 0};
    // The bodies tied together by simulated joints, directly or through others, share this (the lowest id
    // among them); 0 for a body without any.
    uint64_t articulation = 0;
};

// The bodies and colliders on one transform, told when it moves; queued until the next step looks at them.
struct FollowedTransform final : MoveFollower {
    FollowedTransform(Transform& t, std::vector<FollowedTransform*>& q) : transform(&t), queue(&q) {}
    void Moved() override {
        if (queued) return;
        queued = true;
        queue->push_back(this);
    }

    Transform* transform;
    std::vector<FollowedTransform*>* queue;
    BodyState* body = nullptr;
    std::vector<ColliderState*> colliders;
    bool queued = false;
};

// The collider of a body that a contact or a ray met: a part of its compound, or its one shape; nullptr
// for a body without colliders.
inline ColliderState* PartOf(const btCollisionObject& body, int childIndex) {
    const btCollisionShape* shape = body.getCollisionShape();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return static_cast<ColliderState*>(shape->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderState*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Collision groups: which kinds of objects may touch at all.
enum Group : int { kDynamic = 1, kKinematic = 2, kStatic = 4, kTrigger = 8, kStaticTrigger = 16 };
inline constexpr int kDynamicTouches = kDynamic | kKinematic | kStatic | kTrigger | kStaticTrigger;
inline constexpr int kKinematicTouches = kDynamic | kTrigger | kStaticTrigger;
inline constexpr int kStaticTouches = kDynamic | kTrigger;
inline constexpr int kTriggerTouches = kDynamicTouches;
inline constexpr int kStaticTriggerTouches = kDynamic | kKinematic | kTrigger;

// Besides the groups, the parts of one body never touch each other, nor do the bodies of one articulation.
struct OwnerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's world with a cheaper step for the common case of a world where no simulated body is awake: only
// kinematic bodies and triggers move (an idle lobby, an animated boss) or nothing does.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // One step of `seconds`, with the same outcome as stepSimulation(seconds, 0); false when no simulated
    // body was awake and nothing could wake one (no pairs, contacts or constraints), so none moved.
    bool Step(btScalar seconds);
    void updateAabbs() override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    bool AnySimulatedAwake() const;
    // One object's part of updateAabbs.
    void UpdateBounds(btCollisionObject& object);
    void SaveKinematicStatesAndBounds(btScalar seconds);
    // Calls `visit` on each object a step may refresh, in the world's order.
    template <class Visit>
    void ForEachRefreshed(Visit visit);

    // The objects other than static colliders (whose bounds a step leaves alone, see UpdateBounds), so a step
    // walks these few rather than the whole level. Bullet fills a removed object's place with its last one:
    // after a removal they are sorted again by their place in the world before the next walk.
    std::vector<btCollisionObject*> refreshed_;
    bool refreshedUnsorted_ = false;
};

// For a sphere and a box where either is a trigger, Bullet's closed-form test in place of its general one
// (an iterative search, with a second one for overlaps): a trigger only asks whether the two touch, and
// the ball's and the character's spheres lie on boxes all the time. Solid pairs keep the general test,
// which the simulation's results are tuned to.
class SphereBoxAlgorithms final : public btCollisionAlgorithmCreateFunc {
public:
    SphereBoxAlgorithms(btCollisionAlgorithmCreateFunc& general, bool swapped);
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;

private:
    btCollisionAlgorithmCreateFunc& general_;
    btSphereBoxCollisionAlgorithm::CreateFunc closedForm_;
};

// Bullet's two bounds trees, where a static collider goes straight into the tree of objects at rest: Bullet
// would insert it among the moving ones and move it over two steps later, inserting it twice.
struct Broadphase final : btDbvtBroadphase {
    btBroadphaseProxy* createProxy(const btVector3& low, const btVector3& high, int shapeType, void* object,
                                   int group, int mask, btDispatcher* dispatcher) override;
};

struct Dispatcher final : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration& configuration);

private:
    SphereBoxAlgorithms sphereBox_, boxSphere_;
};

struct BulletWorld {
    BulletWorld();
    OwnerFilter filter;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{configuration};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace engine
