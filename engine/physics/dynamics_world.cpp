#include <algorithm>

#include "engine/physics/world_state.h"

namespace engine {

bool DynamicsWorld::AnySimulatedAwake() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject()) return true;
    }
    return false;
}

namespace {

// Objects of these groups are static colliders, which no step refreshes unless every bound is.
bool StaticCollider(const btCollisionObject& object, int group) {
    return !btRigidBody::upcast(&object) && (group & (kStatic | kStaticTrigger));
}

}  // namespace

void DynamicsWorld::UpdateBounds(btCollisionObject& object) {
    // A body without solid colliders is in no group and touches none: nothing pairs with it and no ray
    // counts it, so its bounds are never read.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy->m_collisionFilterGroup == 0 && proxy->m_collisionFilterMask == 0) return;
    // A static collider's bounds are measured as it is placed (see Broadphase) and as code moves it; one
    // awake is a trigger woken to test it against sleeping bodies, and its bounds are as they were.
    if (!m_forceUpdateAllAabbs && StaticCollider(object, proxy->m_collisionFilterGroup)) return;
    if (m_forceUpdateAllAabbs || object.isActive()) updateSingleAabb(&object);
}

template <class Visit>
void DynamicsWorld::ForEachRefreshed(Visit visit) {
    if (m_forceUpdateAllAabbs) {
        for (int i = 0; i < m_collisionObjects.size(); ++i) visit(*m_collisionObjects[i]);
        return;
    }
    if (refreshedUnsorted_) {
        std::sort(refreshed_.begin(), refreshed_.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) {
                      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
                  });
        refreshedUnsorted_ = false;
    }
    for (btCollisionObject* object : refreshed_) visit(*object);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // Bullet puts it last, as here.
    if (!StaticCollider(*object, group)) refreshed_.push_back(object);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    std::erase(refreshed_, object);
    // Bullet hands a body on to removeRigidBody.
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    refreshedUnsorted_ = true;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    std::erase(refreshed_, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
    refreshedUnsorted_ = true;
}

void DynamicsWorld::updateAabbs() {
    ForEachRefreshed([&](btCollisionObject& object) { UpdateBounds(object); });
}

void DynamicsWorld::SaveKinematicStatesAndBounds(btScalar seconds) {
    // Bullet's saveKinematicState and updateAabbs, fused into one walk over the objects in their order:
    // each object's part reads and writes that object alone. Most objects sleep, and a sleeping one has
    // neither part unless every bound is refreshed.
    ForEachRefreshed([&](btCollisionObject& object) {
        if (object.getActivationState() == ISLAND_SLEEPING && !m_forceUpdateAllAabbs) return;
        btRigidBody* body = btRigidBody::upcast(&object);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(seconds);
        UpdateBounds(object);
    });
}

bool DynamicsWorld::Step(btScalar seconds) {
    if (AnySimulatedAwake()) {
        stepSimulation(seconds, 0);
        return true;
    }
    // With every simulated body asleep, gravity, damping, motion prediction and integration change nothing
    // (a sleeping body has no velocity, and the game applies no forces). What remains is the kinematic
    // bodies' velocities from their moves, the bounds and pairs of what moved, and, only where there are
    // pairs or joints, contacts, islands (which wake what a moving kinematic body touches) and the solver,
    // in Bullet's own order.
    btDispatcherInfo& dispatch = getDispatchInfo();
    dispatch.m_timeStep = seconds;
    dispatch.m_stepCount = 0;
    dispatch.m_debugDraw = getDebugDrawer();
    SaveKinematicStatesAndBounds(seconds);
    computeOverlappingPairs();
    if (m_broadphasePairCache->getOverlappingPairCache()->getNumOverlappingPairs() == 0 &&
        m_dispatcher1->getNumManifolds() == 0 && getNumConstraints() == 0)
        return false;
    m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), dispatch,
                                             m_dispatcher1);
    calculateSimulationIslands();
    getSolverInfo().m_timeStep = seconds;
    solveConstraints(getSolverInfo());
    integrateTransforms(seconds);
    updateActions(seconds);
    updateActivationState(seconds);
    clearForces();
    return true;
}

}  // namespace engine
