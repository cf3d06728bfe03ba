#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/routine/scheduler.h"

namespace engine {

class Collider;
class Engine;
struct TypeInfo;
class SceneObject;
class Transform;
struct Collision;

// Identifies one started routine; stopping an ended routine through it does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Behaviour attached to a scene object. The engine calls the virtual steps at fixed points of the frame;
// a step that throws is logged with the object path and component type, and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyPending() const { return destroyPending_; }
    int creationPriority() const { return priority_; }
    uint64_t creationOrder() const { return order_; }
    // The registered type, or nullptr for a type that was never registered.
    const TypeInfo* typeInfo() const { return type_; }

    // Lifecycle steps. A type that leaves Update or LateUpdate as they are is not called for it after the
    // first time, so an override never calls these two.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts, delivered once per start and end of an overlap.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationFocus(bool) {}

    // Starts a routine on this component: its first step runs now, inside this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls one of this component's own methods after `delay` seconds of game time (and then every `rate`).
    template <class C>
    void Invoke(void (C::*method)(), float delay) {
        Schedule(MethodKey(method), [this, method] { (static_cast<C*>(this)->*method)(); }, delay, 0);
    }
    template <class C>
    void InvokeRepeating(void (C::*method)(), float delay, float rate) {
        Schedule(MethodKey(method), [this, method] { (static_cast<C*>(this)->*method)(); }, delay, rate);
    }
    template <class C>
    void CancelInvoke(void (C::*method)()) {
        Cancel(MethodKey(method));
    }
    void CancelInvoke();
    template <class C>
    bool IsInvoking(void (C::*method)()) const {
        return Pending(MethodKey(method));
    }

private:
    friend class Engine;
    friend class SceneObject;

    void Schedule(MethodKey key, std::function<void()> call, float delay, float rate);
    void Cancel(MethodKey key);
    bool Pending(MethodKey key) const;

    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept here so the many per-frame reads cost no call
    const TypeInfo* type_ = nullptr;
    int priority_ = 0;
    uint64_t order_ = 0;  // hierarchy order at creation; ties within one priority
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // enabled callback delivered and not yet disabled
    bool queuedForStart_ = false;
    bool listed_ = false;  // in the engine's update list
    bool destroyPending_ = false;
    bool updates_ = true;      // the type overrides Update, as far as the engine has seen
    bool lateUpdates_ = true;  // and LateUpdate
};

}  // namespace engine
