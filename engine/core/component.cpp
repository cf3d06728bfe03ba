/*
 * Passes a component's requests on to the engine and its scheduler. The engine is found through
 * the owner object's scene, so calls that need it work once the component is attached to an object
 * there.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::~Component() = default;

// Reached when a type has no override of its own: the cleared flag makes the engine drop the
// component from that step's list.
void Component::Update() { updates_ = false; }

void Component::LateUpdate() { lateUpdates_ = false; }

Engine& Component::engine() const {
    // The common case without a second call; the object's own lookup reports a missing engine.
    if (const Scene* scene = owner_->scene(); scene && scene->engine()) return *scene->engine();
    return owner_->engine();
}

const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const { return live_; }

// Before Awake, or outside a running scene, just the flag changes, and Awaken reads it later. The
// live_ checks keep OnEnable and OnDisable paired when a callback changes the flag itself.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || !owner_ || !owner_->scene() || !owner_->scene()->running()) return;
    if (enabled && owner_->activeInHierarchy() && !live_)
        engine().EnableComponent(*this);
    else if (!enabled && live_)
        engine().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) engine().scheduler().Stop(handle.id);
}

void Component::StopAllRoutines() { engine().scheduler().StopAll(*this); }

void Component::Schedule(MethodKey key, std::function<void()> call, float delay, float rate) {
    Engine& e = engine();
    e.scheduler().Schedule(*this, key, std::move(call), e.time().time + delay, rate);
}

void Component::Cancel(MethodKey key) { engine().scheduler().Cancel(*this, &key); }

void Component::CancelInvoke() { engine().scheduler().Cancel(*this, nullptr); }

bool Component::Pending(MethodKey key) const { return engine().scheduler().Pending(*this, key); }

}  // namespace engine

KESTRUM_REGISTER(engine::Component, engine::Component, "Component")
