#include "engine/physics/world_state.h"

namespace engine {

bool DynamicsWorld::AnySimulatedAwake() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject()) return true;
    }
    return false;
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        // A body without solid colliders is in no group and touches none: nothing pairs with it and no ray
        // counts it, so its bounds are never read.
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (proxy->m_collisionFilterGroup == 0 && proxy->m_collisionFilterMask == 0) continue;
        if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
    }
}

void DynamicsWorld::Step(btScalar seconds) {
    if (AnySimulatedAwake()) {
        stepSimulation(seconds, 0);
        return;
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
    saveKinematicState(seconds);
    updateAabbs();
    computeOverlappingPairs();
    if (m_broadphasePairCache->getOverlappingPairCache()->getNumOverlappingPairs() == 0 &&
        m_dispatcher1->getNumManifolds() == 0 && getNumConstraints() == 0)
        return;
    m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), dispatch,
                                             m_dispatcher1);
    calculateSimulationIslands();
    getSolverInfo().m_timeStep = seconds;
    solveConstraints(getSolverInfo());
    integrateTransforms(seconds);
    updateActions(seconds);
    updateActivationState(seconds);
    clearForces();
}

}  // namespace engine
