#include "engine/physics/joint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Joint::OnEnable() {
    Join<PhysicsWorld>(*this);
}

void Joint::OnDisable() {
    Leave<PhysicsWorld>(*this);
}

std::unique_ptr<btTypedConstraint> BallJoint::MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                             const btTransform& ownFrame,
                                                             const btTransform& otherFrame) const {
    // Bullet twists about the frames' x, as our frames are laid out.
    auto joint = std::make_unique<btConeTwistConstraint>(own, other, ownFrame, otherFrame);
    joint->setLimit(glm::radians(swingLimit1), glm::radians(swingLimit2), glm::radians(twistLimit));
    return joint;
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                              const btTransform& ownFrame,
                                                              const btTransform& otherFrame) const {
    // Bullet's hinge turns about the frames' z: turn the frames so that z lies where our x is.
    const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    auto joint = std::make_unique<btHingeConstraint>(own, other, ownFrame * xToZ, otherFrame * xToZ);
    if (useLimits) joint->setLimit(glm::radians(lowerLimit), glm::radians(upperLimit));
    return joint;
}

std::unique_ptr<btTypedConstraint> FixedJoint::MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                              const btTransform& ownFrame,
                                                              const btTransform& otherFrame) const {
    return std::make_unique<btFixedConstraint>(own, other, ownFrame, otherFrame);
}

KESTRUM_REGISTER(Joint, Component, "Joint")
KESTRUM_REGISTER(BallJoint, Joint, "BallJoint")
KESTRUM_REGISTER(HingeJoint, Joint, "HingeJoint")
KESTRUM_REGISTER(FixedJoint, Joint, "FixedJoint")

}  // namespace engine
