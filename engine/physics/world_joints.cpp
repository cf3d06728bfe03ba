/*
 * Turns joints into Bullet constraints and groups the bodies they tie together. joints_ lists the
 * registered joints, while links_ holds those whose bodies are ready, each link owning its
 * constraint. MakeJoints builds the absent links, SimulateJoints moves constraints into or out of
 * the solver, and Articulate then relabels the bodies. The flags jointsStale_ and
 * articulationsDirty_ carry a change over to the next MakeJoints, which otherwise returns at once.
 */
#include <algorithm>
#include <glm/gtx/quaternion.hpp>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {
void PhysicsWorld::Add(Joint& joint) {
    // The joint is registered even without a body: MakeJoints looks for one again whenever
    // jointsStale_ is set.
    if (!joint.sceneObject().GetComponent<PhysicsBody>())
        log::Warning("{} on '{}' joins nothing: its object has no PhysicsBody", joint.TypeName(),
                     joint.sceneObject().path());
    joints_.push_back(&joint);
    jointsStale_ = true;
}

void PhysicsWorld::Remove(Joint& joint) {
    std::erase(joints_, &joint);
    jointsStale_ = true;
    std::erase_if(links_, [&](JointLink& link) {
        if (link.joint != &joint) return false;
        // Erasing the link frees its constraint, so the solver has to let go of it first.
        if (link.simulated) bullet_->world.removeConstraint(link.constraint->bullet.get());
        articulationsDirty_ = true;
        return true;
    });
}

// Drops the links that have the body on either end. Their joints stay in joints_, so MakeJoints
// links them again once both bodies are in the world.
void PhysicsWorld::DropJoints(const PhysicsBody& body) {
    jointsStale_ = true;
    std::erase_if(links_, [&](JointLink& link) {
        if (link.own != &body && link.other != &body) return false;
        if (link.simulated) bullet_->world.removeConstraint(link.constraint->bullet.get());
        articulationsDirty_ = true;
        return true;
    });
}

void PhysicsWorld::MakeJoints() {
    // A joint links once both its bodies are in the world, and its link enters the solver by their kinds:
    // only a rebuilt body or a joint that came or went changes either.
    if (!jointsStale_) return;
    jointsStale_ = false;
    for (Joint* joint : joints_) {
        if (std::any_of(links_.begin(), links_.end(), [&](const JointLink& l) { return l.joint == joint; }))
            continue;
        PhysicsBody* own = joint->sceneObject().GetComponent<PhysicsBody>();
        PhysicsBody* other = joint->connectedBody.get();
        if (!own || !own->state_ || !own->state_->inWorld || own == other) continue;
        if (other && (!other->state_ || !other->state_->inWorld)) continue;
        btRigidBody& a = *own->state_->rigid;
        btRigidBody& b = other ? *other->state_->rigid : btTypedConstraint::getFixedBody();

        const Transform& t = joint->transform();
        const glm::vec3 axis = glm::length(joint->axis) > 0 ? glm::normalize(joint->axis) : kRight;
        // The frame is built in world space, its x along the joint's axis; a zero axis falls back
        // to kRight.
        const btQuaternion basis = ToBullet(t.rotation() * glm::rotation(kRight, axis));
        const btTransform frame(basis, ToBullet(t.TransformPoint(joint->anchor)));
        btTransform otherFrame = frame;
        // By default both frames coincide, so the joint starts out satisfied. A given
        // connectedAnchor is a point in the other body's object space, or in the world when there
        // is no other body.
        if (!joint->autoConfigureConnectedAnchor)
            otherFrame.setOrigin(ToBullet(other ? other->transform().TransformPoint(joint->connectedAnchor)
                                                : joint->connectedAnchor));
        // Each frame is taken into its body's Bullet space, which is centred on the centre of
        // mass. Without rotation, an anchor at x = 3 between bodies at 2 and 7 gives 1 and -4.
        std::unique_ptr<JointConstraint> constraint = joint->MakeConstraint(
            {a, b, a.getWorldTransform().inverse() * frame, b.getWorldTransform().inverse() * otherFrame});
        links_.push_back({joint, own, other, std::move(constraint)});
    }
    SimulateJoints();
}

void PhysicsWorld::SimulateJoints() {
    for (JointLink& link : links_) {
        const bool moves = !link.own->isKinematic_ || (link.other && !link.other->isKinematic_);
        if (moves == link.simulated) continue;
        btTypedConstraint* constraint = link.constraint->bullet.get();
        // The true stops the two linked bodies from colliding with each other.
        if (moves)
            bullet_->world.addConstraint(constraint, true);
        else
            bullet_->world.removeConstraint(constraint);
        link.simulated = moves;
        articulationsDirty_ = true;
    }
    if (articulationsDirty_) Articulate();
}

void PhysicsWorld::Articulate() {
    articulationsDirty_ = false;
    // Every body a simulated joint ties to another starts with its own id; each joint then spreads the lower
    // of its two bodies' ids, until none changes.
    std::unordered_map<const BodyState*, uint64_t> label;
    for (const JointLink& link : links_) {
        // Two bodies that are each joined to the world are not tied to each other by it.
        if (!link.simulated || !link.other) continue;
        label.emplace(link.own->state_, link.own->state_->id);
        label.emplace(link.other->state_, link.other->state_->id);
    }
    // Labels only go down, so this ends. With links (5,8) and (3,5), the first pass gives 8 the
    // label 5, then 5 the label 3; the second gives 8 the label 3; the third changes nothing.
    for (bool changed = !label.empty(); changed;) {
        changed = false;
        for (const JointLink& link : links_) {
            if (!link.simulated || !link.other) continue;
            uint64_t& a = label[link.own->state_];
            uint64_t& b = label[link.other->state_];
            if (a == b) continue;
            a = b = std::min(a, b);
            changed = true;
        }
    }
    for (auto& b : bodies_) {
        const auto found = label.find(b.get());
        // Ids start at 1, which leaves 0 free to mean no articulation.
        const uint64_t articulation = found == label.end() ? 0 : found->second;
        if (articulation == b->articulation) continue;
        b->articulation = articulation;
        // Pairs already found between bodies now of one articulation are dropped, and found again otherwise.
        if (b->inWorld) bullet_->world.refreshBroadphaseProxy(b->rigid.get());
    }
}

}  // namespace engine
