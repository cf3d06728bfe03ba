// The lighter step taken while no simulated body is awake must end exactly where Bullet's own step ends.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/world_state.h"

namespace {

// A floor, a box at rest (on the floor, or floating without gravity), and a kinematic box that code moves a
// fixed distance every step.
struct Rig {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Members are built in the order declared and destroyed in reverse, so the world must stay
    // below the four objects it holds pointers to.
    engine::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> floor, box, mover;

    Rig(const btVector3& gravity, const btVector3& boxAt, const btVector3& moverStart) {
        world.setGravity(gravity);
        floor = Body(0, floorShape, btVector3(0, -0.5f, 0));
        btVector3 inertia;
        // A unit box of mass 1 gets 1/12 * (1 + 1), about 0.167, about each axis. The floor and
        // the mover have no mass and keep the zero default in Body.
        boxShape.calculateLocalInertia(1, inertia);
        box = Body(1, boxShape, boxAt, inertia);
        mover = Body(0, boxShape, moverStart);
        mover->setCollisionFlags(mover->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet puts a massless body to sleep when it is added, and a sleeping kinematic body is
        // given no velocity. This state keeps the mover awake for good, so it is the one awake
        // body left once the box sleeps.
        mover->setActivationState(DISABLE_DEACTIVATION);
    }
    ~Rig() {
        // The world keeps raw pointers, and the bodies, declared after it, are freed before it.
        // They have to leave the world while both still exist.
        for (btRigidBody* b : {mover.get(), box.get(), floor.get()}) world.removeRigidBody(b);
    }
    std::unique_ptr<btRigidBody> Body(btScalar mass, btCollisionShape& shape, const btVector3& at,
                                      const btVector3& inertia = btVector3(0, 0, 0)) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
        // The position is set before the body is added, because adding it computes the bounds the
        // broadphase starts with. There is no motion state, so the body's own transform is the
        // only record of where it is.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addRigidBody(body.get());
        return body;
    }
    // Only the transform is written. Bullet derives a kinematic body's velocity from the change
    // since the step before: 0.05 units in a 0.02 s step reads as 2.5 units a second.
    void Move(const btVector3& step) {
        btTransform t = mover->getWorldTransform();
        t.setOrigin(t.getOrigin() + step);
        mover->setWorldTransform(t);
    }
    // Everything a later step or the game reads, byte for byte.
    std::string State() const {
        // Used as a byte buffer: the length is passed to each append, so zero bytes are kept.
        // Comparing bytes is stricter than comparing floats, since 0 and -0 count as different.
        std::string s;
        auto put = [&](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
        for (const btRigidBody* b : {floor.get(), box.get(), mover.get()}) {
            put(&b->getWorldTransform(), sizeof(btTransform));
            put(&b->getLinearVelocity(), sizeof(btVector3));
            put(&b->getAngularVelocity(), sizeof(btVector3));
            const int state = b->getActivationState();
            put(&state, sizeof state);
        }
        // Contacts are added in the dispatcher's own order, so two worlds with the same contacts
        // in a different order compare unequal. A manifold without contacts adds nothing.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                put(&m->getContactPoint(k).m_positionWorldOnB, sizeof(btVector3));
                // The solver can start the next step from this impulse, so a difference here would
                // show up later as a difference in motion.
                put(&m->getContactPoint(k).m_appliedImpulse, sizeof(btScalar));
            }
        }
        return s;
    }
};

constexpr btScalar kStep = 1.f / 50;

// Two identical rigs run in lock step, one through Step and one through stepSimulation. They first
// run until the box sleeps, then 150 more steps with the mover moving, and are compared byte for
// byte after each of those.
TEST(DynamicsWorld, StepsWithEverySimulatedBodyAsleepEndAsBulletsOwn) {
    const btVector3 down(0, -9.81f, 0), none(0, 0, 0), onFloor(0, 0.5f, 0), floating(0, 3, 0);
    struct Case {
        const char* what;
        btVector3 gravity, boxAt, moverStart, moverStep;
        // Judged by whether the box has left its resting place after the last step, not by its
        // activation state.
        bool boxWakes;
    };
    // The sweeping movers start at x = -4 and cover 0.05 a step. They reach the box's side, at
    // centre x = -1, after about 60 of the 150 steps, which leaves the rest for waking and pushing
    // it.
    const std::vector<Case> cases = {
        // No pair at all: the step ends once bounds and pairs are updated.
        {"moving where nothing touches", none, floating, btVector3(0, 10, 30), btVector3(0.02f, 0, 0), false},
        {"still beside a box resting on the floor", down, onFloor, btVector3(5, 0.5f, 0), none, false},
        {"sweeping into a box resting on the floor", down, onFloor, btVector3(-4, 0.5f, 0),
         btVector3(0.05f, 0, 0), true},
        // Starts without pairs; the first pair is found within the lighter step.
        {"sweeping into a floating box", none, floating, btVector3(-4, 3, 0), btVector3(0.05f, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig lighter(c.gravity, c.boxAt, c.moverStart), bullet(c.gravity, c.boxAt, c.moverStart);
        // Allows up to 10 seconds (500 steps of 0.02) for the box to fall asleep. Only one rig is
        // asked, so both always take the same number of steps.
        for (int i = 0; i < 500 && lighter.box->getActivationState() != ISLAND_SLEEPING; ++i) {
            lighter.world.Step(kStep);
            // With zero substeps allowed, Bullet takes the time given as exactly one step, with no
            // accumulator and no interpolation between steps.
            bullet.world.stepSimulation(kStep, 0);
        }
        // If the box were still awake, the steps below would not exercise the case this test is
        // about.
        ASSERT_EQ(lighter.box->getActivationState(), ISLAND_SLEEPING) << "the box never came to rest";
        ASSERT_EQ(lighter.State(), bullet.State());
        // A copy, not a reference: the final check would otherwise compare the box's position with
        // itself.
        const btVector3 rest = lighter.box->getWorldTransform().getOrigin();
        for (int i = 0; i < 150; ++i) {
            lighter.Move(c.moverStep);
            bullet.Move(c.moverStep);
            lighter.world.Step(kStep);
            bullet.world.stepSimulation(kStep, 0);
            ASSERT_EQ(lighter.State(), bullet.State()) << "after step " << i;
        }
        // Equal states alone do not show that the velocity is right. The mover must report its
        // move per step over the step time, for example 0.02 / 0.02 = 1 unit a second in the first
        // case.
        EXPECT_LT((lighter.mover->getLinearVelocity() - c.moverStep / kStep).length(), 1e-3f);
        // The comparison is exact, so a box that should stay asleep may not shift by even the last
        // bit.
        EXPECT_EQ(lighter.box->getWorldTransform().getOrigin() != rest, c.boxWakes);
    }
}

// Objects by name, in a world of ours and one of Bullet's own, with the physics world's groups.
template <class World>
struct Level {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    // Kept in order of creation, so in the test below an object's name is also its index here. An
    // object taken out of the world stays in this list and is freed with it.
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Bullet then refreshes the bounds of active objects only. The sleeping triggers are skipped
    // and the movers are refreshed in world order, which is the order under test.
    Level() { world.setForceUpdateAllAabbs(false); }
    ~Level() {
        // Bullet clears the handle when an object is removed, so one the test already took out is
        // not removed twice.
        for (auto& o : objects)
            if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    }
    btCollisionObject& Trigger(int name, const btVector3& at) {
        auto& o = *objects.emplace_back(std::make_unique<btCollisionObject>());
        Place(o, name, at);
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&o, engine::kStaticTrigger, engine::kStaticTriggerTouches);
        return o;
    }
    btRigidBody& Mover(int name, const btVector3& at) {
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape));
        // Taken before the pointer moves into the list. The body itself stays where it is on the
        // heap, so the reference remains valid.
        btRigidBody& b = *body;
        objects.push_back(std::move(body));
        Place(b, name, at);
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&b, engine::kKinematic, engine::kKinematicTouches);
        return b;
    }
    void Place(btCollisionObject& o, int name, const btVector3& at) {
        o.setCollisionShape(&shape);
        o.setUserIndex(name);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    }
    // The pairs in the order Bullet keeps them, by the names of their objects.
    std::vector<std::pair<int, int>> Pairs() {
        std::vector<std::pair<int, int>> pairs;
        btBroadphasePairArray& all = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i)
            pairs.emplace_back(
                static_cast<btCollisionObject*>(all[i].m_pProxy0->m_clientObject)->getUserIndex(),
                static_cast<btCollisionObject*>(all[i].m_pProxy1->m_clientObject)->getUserIndex());
        return pairs;
    }
};

// Bullet fills a removed object's slot with the last one, so the order 0, 1, 2, 3, 4 becomes 4, 1,
// 2, 3. A world that kept its own list of movers in order of adding would refresh 1 before 4 and
// find the pairs the other way round.
TEST(DynamicsWorld, AfterARemovalReordersTheWorldItRefreshesInBulletsOrder) {
    Level<engine::DynamicsWorld> ours;
    Level<btDiscreteDynamicsWorld> bullets;
    auto build = [](auto& level) {
        btCollisionObject& first = level.Trigger(0, btVector3(0, 0, 0));
        level.Mover(1, btVector3(-20, 0, 0));
        level.Trigger(2, btVector3(20, 0, 0));
        level.Trigger(3, btVector3(40, 0, 0));
        btRigidBody& last = level.Mover(4, btVector3(-40, 0, 0));
        // The last mover takes the first trigger's place: it now comes before the other.
        level.world.removeCollisionObject(&first);
        return &last;
    };
    btRigidBody* oursLast = build(ours);
    btRigidBody* bulletsLast = build(bullets);
    // A first step with everything at least 20 units apart, so the pairs compared below all come
    // from the jump.
    ours.world.Step(kStep);
    bullets.world.stepSimulation(kStep, 0);
    // Both movers jump into a trigger in the same step: the pairs are found in the order they are refreshed.
    auto jump = [](auto& level, btRigidBody& last) {
        level.objects[1]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(20, 0.5f, 0)));
        last.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(40, 0.5f, 0)));
    };
    jump(ours, *oursLast);
    jump(bullets, *bulletsLast);
    ours.world.Step(kStep);
    bullets.world.stepSimulation(kStep, 0);
    // Makes sure both movers met their triggers; two empty lists would be equal as well.
    ASSERT_EQ(bullets.Pairs().size(), 2u);
    EXPECT_EQ(ours.Pairs(), bullets.Pairs());
}

}  // namespace
