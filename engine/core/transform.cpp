/*
 * Derives world pose and a version number from local values on demand. A change takes a new number
 * from a shared counter and marks the subtree stale; the next read recomputes, pulling in stale
 * ancestors first, and keeps the result. World values, the inverse matrix and the version each
 * have their own stale flag and are refreshed only when asked for. World-space setters convert
 * through the parent into local values and use the local setters, so both routes mark and notify
 * alike.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

size_t Transform::childCount() const { return owner_->children().size(); }

Transform& Transform::GetChild(size_t index) const { return owner_->children().at(index)->transform(); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The world pose is read before Reparent, while it still derives from the old parent.
    const glm::vec3 p = position();
    const glm::quat r = rotation();
    const glm::vec3 s = lossyScale();
    owner_->Reparent(parent ? &parent->sceneObject() : nullptr);
    if (worldPositionStays) {
        Transform* np = this->parent();
        if (np) {
            const glm::vec3 ps = np->lossyScale();
            // Local scale is world scale over parent scale: 6 under a parent of 2 gives 3. An axis
            // where the parent is 0 takes the world scale as it is, which avoids dividing by zero.
            localScale_ = glm::vec3(ps.x ? s.x / ps.x : s.x, ps.y ? s.y / ps.y : s.y, ps.z ? s.z / ps.z : s.z);
        } else {
            localScale_ = s;
        }
        // The scale and parent changed without a setter, and the setters below skip equal local
        // values, so the stale marks must be made here.
        Changed();
        SetPositionAndRotation(p, r);
    } else {
        Changed();
    }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::MoveLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Changed();
    if (watcher_) watcher_->PlacementChanged();
}

void Transform::MoveLocalRotation(const glm::quat& normalized) {
    localRotation_ = normalized;
    Changed();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Changed();
}

namespace {
// Every change takes a new number, so a version (the newest along the chain of parents) only grows, also
// across a change of parent.
uint64_t changes = 0;
}  // namespace

void Transform::Changed() {
    version_ = ++changes;
    MarkStale();
}

void Transform::MarkStale() {
    // Children's world values and versions derive from ours, so they go stale too. Either flag set means the
    // descendants have it set already.
    if (dirty_ && versionStale_) return;
    // Followers hear only of the first move after a version read: two moves in a row give one
    // Moved. Reading the position in between clears dirty_ but not versionStale_, so the second
    // move marks the subtree again yet stays silent.
    if (!versionStale_)
        for (MoveFollower* f = followers_; f; f = f->nextFollower_) f->Moved();
    dirty_ = versionStale_ = true;
    for (const auto& child : owner_->children()) child->transform().MarkStale();
}

void Transform::Follow(MoveFollower& follower) {
    follower.nextFollower_ = followers_;
    followers_ = &follower;
}

void Transform::Unfollow(MoveFollower& follower) {
    for (MoveFollower** at = &followers_; *at; at = &(*at)->nextFollower_)
        if (*at == &follower) {
            *at = follower.nextFollower_;
            follower.nextFollower_ = nullptr;
            return;
        }
}

uint64_t Transform::TakeVersion() const {
    // A change here or above since it was last taken would have made it stale; a fresh ancestor's version
    // already covers everything above it, so the walk up stops there.
    const Transform* p = parent();
    chainVersion_ = p ? std::max(version_, p->version()) : version_;
    versionStale_ = false;
    return chainVersion_;
}

void Transform::Recompute() const {
    // Translation * rotation * scale, written out: the same values the three matrix products give.
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1);
    if (const Transform* p = parent()) {
        world_ = p->localToWorld() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseStale_ = true;
}

const glm::mat4& Transform::worldToLocal() const {
    // This comes before the test because it may recompute, which sets inverseStale_.
    const glm::mat4& world = localToWorld();
    if (inverseStale_) {
        inverseWorld_ = glm::inverse(world);
        inverseStale_ = false;
    }
    return inverseWorld_;
}

// Multiplies scales axis by axis and ignores rotation, so below a rotated, unevenly scaled parent
// it only approximates the true world scale.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* par = parent();
    SetLocalPosition(par ? glm::vec3(par->worldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Both conversions depend on the parent alone, so turning first does not disturb the position
    // set next.
    SetRotation(q);
    SetPosition(p);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // The fourth component 0 leaves out translation while keeping scale and rotation.
    return glm::vec3(localToWorld() * glm::vec4(local, 0));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 0));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    // A world-space turn multiplies on the left, a turn about the object's own axes on the right.
    const glm::quat delta = EulerDegrees(eulerDegrees);
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        RotateLocal(delta);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    SetRotation(LookRotation(worldTarget - position(), worldUp));
}

}  // namespace engine
