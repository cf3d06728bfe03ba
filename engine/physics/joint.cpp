/*
 * Enters joints into the physics world while they are enabled and builds the Bullet constraint for
 * each kind. MakeConstraint receives both bodies with a joint frame in each, and the frames' x is
 * the main axis. Bullet constraints refer to their bodies without owning them, so the bodies must
 * outlive what is returned here.
 */
#include "engine/physics/joint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

void Joint::OnEnable() {
    Join<PhysicsWorld>(*this);
}

void Joint::OnDisable() {
    Leave<PhysicsWorld>(*this);
}

std::unique_ptr<JointConstraint> BallJoint::MakeConstraint(const JointFrames& f) const {
    // Bullet twists about the frames' x, as our frames are laid out.
    auto joint = std::make_unique<btConeTwistConstraint>(f.own, f.other, f.ownFrame, f.otherFrame);
    // Limits are authored in degrees and Bullet wants radians, so 45 becomes about 0.785. Each one
    // reaches equally to both sides of the rest pose.
    joint->setLimit(glm::radians(swingLimit1), glm::radians(swingLimit2), glm::radians(twistLimit));
    return std::make_unique<JointConstraint>(JointConstraint{std::move(joint)});
}

std::unique_ptr<JointConstraint> HingeJoint::MakeConstraint(const JointFrames& f) const {
    // Bullet's hinge turns about the frames' z: turn the frames so that z lies where our x is.
    const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // Multiplying on the right turns each frame about its own origin, so the anchors stay put.
    // Both get the same turn, which keeps the angle between them.
    auto joint = std::make_unique<btHingeConstraint>(f.own, f.other, f.ownFrame * xToZ, f.otherFrame * xToZ);
    // Without this call the hinge turns freely, as a new Bullet hinge has no limits.
    if (useLimits) joint->setLimit(glm::radians(lowerLimit), glm::radians(upperLimit));
    return std::make_unique<JointConstraint>(JointConstraint{std::move(joint)});
}

std::unique_ptr<JointConstraint> FixedJoint::MakeConstraint(const JointFrames& f) const {
    return std::make_unique<JointConstraint>(
        JointConstraint{std::make_unique<btFixedConstraint>(f.own, f.other, f.ownFrame, f.otherFrame)});
}

KESTRUM_REGISTER(Joint, Component, "Joint")
KESTRUM_REGISTER(BallJoint, Joint, "BallJoint")
KESTRUM_REGISTER(HingeJoint, Joint, "HingeJoint")
KESTRUM_REGISTER(FixedJoint, Joint, "FixedJoint")

}  // namespace engine
