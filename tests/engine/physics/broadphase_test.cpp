// Static colliders enter the tree of objects at rest at once; what Bullet finds with them must not change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/world_state.h"

namespace {

// A world on our broadphase or on Bullet's own, with the groups the physics world gives its objects.
template <class Phase>
struct Rig {
    // The order of the members matters: the world is given pointers to the four before it, so they
    // must be built earlier and destroyed later than it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    Phase broadphase;
    btSequentialImpulseConstraintSolver solver;
    engine::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereShape ballShape{0.5f};
    btBoxShape boxShape{btVector3(2, 0.5f, 2)};
    std::unique_ptr<btRigidBody> ball;
    std::vector<std::unique_ptr<btCollisionObject>> statics;

    Rig() {
        world.setGravity(btVector3(0, 0, 0));
        // With this off, Bullet refreshes the bounds of active objects only, so a sleeping static
        // object keeps the bounds it was inserted with.
        world.setForceUpdateAllAabbs(false);
        btVector3 inertia;
        ballShape.calculateLocalInertia(1, inertia);
        ball = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, inertia));
        ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.2f, 0)));
        // Slow enough to stay inside its tree node for many steps: only the static object's own insertion
        // can pair the two.
        ball->setLinearVelocity(btVector3(0, -0.2f, 0));
        world.addRigidBody(ball.get(), engine::kDynamic, engine::kDynamicTouches);
        // The ball has already been through a step when the first static object arrives, as in a
        // running game.
        world.Step(1.f / 50);
    }
    // The ball and the static objects are declared after the world and so are destroyed before it;
    // unless removed here, they would leave the world with dangling pointers.
    ~Rig() {
        for (auto& s : statics) world.removeCollisionObject(s.get());
        world.removeRigidBody(ball.get());
    }
    // The returned reference stays valid as more objects are added, because the vector holds
    // pointers and moves those, not the objects.
    btCollisionObject& AddStatic(const btVector3& at, bool trigger) {
        auto& object = *statics.emplace_back(std::make_unique<btCollisionObject>());
        object.setCollisionShape(&boxShape);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object.setActivationState(ISLAND_SLEEPING);
        // Insertion works out the object's bounds from its shape and transform, so both must be
        // set by now.
        world.addCollisionObject(&object, trigger ? engine::kStaticTrigger : engine::kStatic,
                                 trigger ? engine::kStaticTriggerTouches : engine::kStaticTouches);
        return object;
    }
    // Raw bytes make the comparison exact to the last bit: even a rounding difference between two
    // worlds counts as a different state.
    std::string BallState() const {
        std::string s;
        auto put = [&](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
        put(&ball->getWorldTransform(), sizeof(btTransform));
        put(&ball->getLinearVelocity(), sizeof(btVector3));
        return s;
    }
};

// Both proxies must come from a btDbvtBroadphase or a class derived from it, since the casts are
// unchecked. The tree leaf's volume is compared too, because tree searches use it and it can
// differ from the proxy's own bounds.
void ExpectSameBounds(const btBroadphaseProxy& ours, const btBroadphaseProxy& bullets) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(ours.m_aabbMin[axis], bullets.m_aabbMin[axis]);
        EXPECT_EQ(ours.m_aabbMax[axis], bullets.m_aabbMax[axis]);
        const btDbvtNode& a = *static_cast<const btDbvtProxy&>(ours).leaf;
        const btDbvtNode& b = *static_cast<const btDbvtProxy&>(bullets).leaf;
        EXPECT_EQ(a.volume.Mins()[axis], b.volume.Mins()[axis]);
        EXPECT_EQ(a.volume.Maxs()[axis], b.volume.Maxs()[axis]);
    }
}

TEST(Broadphase, AStaticColliderRestsAtOnceAndMeetsWhatBulletsOwnPathMeets) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        Rig<engine::Broadphase> ours;
        Rig<btDbvtBroadphase> bullets;
        // The box under the ball has its top at 0.3 + 0.5 = 0.8, above the ball's underside at
        // about 0.7, so they overlap on insertion. The other box spans x from 8 to 12, far from
        // the ball, so exactly one pair is expected.
        const btVector3 underBall(0, 0.3f, 0), aside(10, 0, 0);
        for (const btVector3& at : {underBall, aside}) {
            const auto* proxy = static_cast<btDbvtProxy*>(ours.AddStatic(at, trigger).getBroadphaseHandle());
            EXPECT_EQ(proxy->stage, int(btDbvtBroadphase::STAGECOUNT))
                << "not in the tree of objects at rest";
            bullets.AddStatic(at, trigger);
        }
        // Set 0 is the tree of moving objects and holds the ball; set 1 is the tree of objects at
        // rest and holds both boxes.
        EXPECT_EQ(ours.broadphase.m_sets[0].m_leaves, 1);
        EXPECT_EQ(ours.broadphase.m_sets[1].m_leaves, 2);
        ASSERT_EQ(ours.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 1);
        ASSERT_EQ(bullets.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 1);
        // Over these two seconds the ball sinks about 0.4 units through the trigger and is still
        // inside it at the end, so the pair lasts throughout. Comparing after each step names the
        // first one where the worlds part.
        for (int i = 0; i < 100; ++i) {
            ours.world.Step(1.f / 50);
            bullets.world.Step(1.f / 50);
            ASSERT_EQ(ours.BallState(), bullets.BallState()) << "after step " << i;
        }
        // The solid floor turned the ball back; the trigger let it through.
        EXPECT_EQ(ours.ball->getLinearVelocity().y() > 0, !trigger);
    }
}

TEST(Broadphase, AStaticTriggerIsPlacedWithTheBoundsBulletsRefreshGivesIt) {
    // The step skips refreshing a woken trigger's bounds: they must already be what the refresh makes them.
    Rig<engine::Broadphase> ours;
    Rig<btDbvtBroadphase> bullets;
    const btVector3 at(0.3f, -4, 0.7f);
    btCollisionObject& placed = ours.AddStatic(at, true);
    btCollisionObject& refreshed = bullets.AddStatic(at, true);
    // Bullet's refresh widens the bounds by its contact threshold, which its plain insertion does
    // not. Our object gets no such call, so its insertion must have added the same margin.
    bullets.world.updateSingleAabb(&refreshed);
    ExpectSameBounds(*placed.getBroadphaseHandle(), *refreshed.getBroadphaseHandle());
}

}  // namespace
