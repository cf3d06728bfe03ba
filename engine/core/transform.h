#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// Told when code sets a transform's local position to a new value, so a layout that placed the transform
// can tell that something else moved it since.
class PlacementWatcher {
public:
    virtual void PlacementChanged() = 0;

protected:
    ~PlacementWatcher() = default;
};

// Told when a transform it follows, or an ancestor of that transform, moves or changes parent: once, until
// the transform's version is read again (by anyone). Reading it after each call keeps every move told.
class MoveFollower {
public:
    virtual void Moved() = 0;

protected:
    ~MoveFollower() = default;

private:
    friend class Transform;
    MoveFollower* nextFollower_ = nullptr;  // the transform's followers form a list through their nodes
};

// Position, rotation and scale of a scene object relative to its parent; world values are derived and cached.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }
    Transform* parent() const;
    size_t childCount() const;
    Transform& GetChild(size_t index) const;
    // Moves this object under `parent` (nullptr: the scene root), keeping its world pose when asked to.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    // Setting what is already there is no move: followers (cameras, bodies, layout, animation) do it every
    // frame, so that case is answered here without a call.
    void SetLocalPosition(const glm::vec3& p) {
        if (p != localPosition_) MoveLocalPosition(p);
    }
    void SetLocalRotation(const glm::quat& q) {
        const glm::quat normalized = glm::normalize(q);
        if (normalized != localRotation_) MoveLocalRotation(normalized);
    }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    glm::vec3 position() const { return glm::vec3(localToWorld()[3]); }
    glm::quat rotation() const {
        if (dirty_) Recompute();
        return worldRotation_;
    }
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

    glm::vec3 forward() const { return rotation() * kForward; }
    glm::vec3 right() const { return rotation() * kRight; }
    glm::vec3 up() const { return rotation() * kUp; }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Directions ignore scale; vectors do not.
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    // Turns by `delta` about its own axes, as Rotate with local Euler angles does.
    void RotateLocal(const glm::quat& delta) { SetLocalRotation(localRotation_ * delta); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = kUp);

    const glm::mat4& localToWorld() const {
        if (dirty_) Recompute();
        return world_;
    }
    // Kept until the next move: children placed in world space each frame read it every time.
    const glm::mat4& worldToLocal() const;
    // Grows whenever this transform or an ancestor moves or changes parent; lets systems notice moves made
    // by code.
    uint64_t version() const { return versionStale_ ? TakeVersion() : chainVersion_; }

    // One watcher at most (nullptr: none); it must stop watching before it goes away.
    void Watch(PlacementWatcher* watcher) { watcher_ = watcher; }
    PlacementWatcher* watcher() const { return watcher_; }
    // A follower follows one transform at a time, and must stop before it or the transform goes away.
    void Follow(MoveFollower& follower);
    void Unfollow(MoveFollower& follower);

private:
    friend class SceneObject;  // which re-parents

    void MoveLocalPosition(const glm::vec3& p);
    void MoveLocalRotation(const glm::quat& normalized);
    void Changed();
    // A stale transform's descendants are stale already, so marking stops there.
    void MarkStale();
    void Recompute() const;
    uint64_t TakeVersion() const;

    SceneObject* owner_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::mat4 inverseWorld_{1};
    mutable bool inverseStale_ = true;  // inverseWorld_ to take again from world_
    mutable bool dirty_ = true;          // world values to recompute
    mutable bool versionStale_ = true;   // chainVersion_ to take again
    uint64_t version_ = 0;  // the count of changes of every transform when this one last changed
    mutable uint64_t chainVersion_ = 0;  // the newest version_ along the chain of parents, good while not stale
    PlacementWatcher* watcher_ = nullptr;
    MoveFollower* followers_ = nullptr;
};

}  // namespace engine
