/*
 * Chooses how sphere and box pairs are collided: a pair with a trigger in it goes to closedForm_,
 * and a solid pair to the function the configuration supplies. The choice is made when Bullet
 * creates the pair's algorithm, not at each step.
 */
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "engine/physics/world_state.h"

namespace engine {

SphereBoxAlgorithms::SphereBoxAlgorithms(btCollisionAlgorithmCreateFunc& general, bool swapped)
    : general_(general) {
    // Tells the algorithm that the box comes first in the pair, since it has to know which of the
    // two objects is the sphere.
    closedForm_.m_swapped = swapped;
}

btCollisionAlgorithm* SphereBoxAlgorithms::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                    const btCollisionObjectWrapper* a,
                                                                    const btCollisionObjectWrapper* b) {
    const bool trigger = !a->getCollisionObject()->hasContactResponse() ||
                         !b->getCollisionObject()->hasContactResponse();
    return (trigger ? static_cast<btCollisionAlgorithmCreateFunc&>(closedForm_) : general_)
        .CreateCollisionAlgorithm(info, a, b);
}

Dispatcher::Dispatcher(btCollisionConfiguration& configuration)
    : btCollisionDispatcher(&configuration),
      sphereBox_(*configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE),
                 false),
      boxSphere_(*configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE),
                 true) {
    // The base constructor has already filled the table from the configuration, so these calls
    // replace two of its entries, one for each order of the shapes.
    registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
}

}  // namespace engine
