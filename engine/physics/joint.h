#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_body.h"

namespace engine {

struct JointConstraint;
struct JointFrames;

class PhysicsWorld;

// Ties the PhysicsBody on this object to `connectedBody` (or to its place in the world when that is empty).
// `anchor` is in this object's local space; with `autoConfigureConnectedAnchor` the connected anchor is where
// the anchor lies when the joint is made, otherwise `connectedAnchor` in the connected object's local space.
// `axis` (local) is the hinge axis, or the twist axis of a ball joint. Bodies tied together by joints,
// directly or through other bodies, do not collide: a rag doll's limbs pass through each other rather than
// catch on one another.
class Joint : public Component {
public:
    Ref<PhysicsBody> connectedBody;
    glm::vec3 anchor{0};
    glm::vec3 axis{1, 0, 0};
    bool autoConfigureConnectedAnchor = true;
    glm::vec3 connectedAnchor{0};

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(FieldList<Joint>& f) {
        f.Add("connectedBody", &Joint::connectedBody)
            .Add("anchor", &Joint::anchor)
            .Add("axis", &Joint::axis)
            .Add("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
            .Add("connectedAnchor", &Joint::connectedAnchor);
    }

    // The Bullet constraint for the bodies and frames the world hands over.
    virtual std::unique_ptr<JointConstraint> MakeConstraint(const JointFrames& frames) const = 0;

private:
    friend class PhysicsWorld;
};

// Ball and socket: the connected body may swing within a cone about `axis` and twist about it. Degrees.
class BallJoint final : public Joint {
public:
    // Half angles of the cone, about the two axes across `axis`, and of the twist either way about it.
    float swingLimit1 = 45;
    float swingLimit2 = 45;
    float twistLimit = 20;

    std::unique_ptr<JointConstraint> MakeConstraint(const JointFrames& frames) const override;
    static void Reflect(FieldList<BallJoint>& f) {
        f.Add("swingLimit1", &BallJoint::swingLimit1)
            .Add("swingLimit2", &BallJoint::swingLimit2)
            .Add("twistLimit", &BallJoint::twistLimit);
    }
};

// Turns about `axis` only; within [lowerLimit, upperLimit] degrees when `useLimits`.
class HingeJoint final : public Joint {
public:
    bool useLimits = true;
    float lowerLimit = -90;
    float upperLimit = 90;

    std::unique_ptr<JointConstraint> MakeConstraint(const JointFrames& frames) const override;
    static void Reflect(FieldList<HingeJoint>& f) {
        f.Add("useLimits", &HingeJoint::useLimits)
            .Add("lowerLimit", &HingeJoint::lowerLimit)
            .Add("upperLimit", &HingeJoint::upperLimit);
    }
};

// Holds the two bodies in their pose at the time the joint is made.
class FixedJoint final : public Joint {
public:
    std::unique_ptr<JointConstraint> MakeConstraint(const JointFrames& frames) const override;
    static void Reflect(FieldList<FixedJoint>&) {}
};

}  // namespace engine
