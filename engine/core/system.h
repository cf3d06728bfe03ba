#pragma once
#include "engine/core/object.h"

namespace engine {

class Engine;
class Scene;

// An engine-wide service that takes part in the frame (physics, screen interface, cameras, rendering).
// The engine calls these at their places in the frame, in the order the systems were added.
class System : public Polymorphic {
public:
    virtual void AfterInput(Engine&) {}
    virtual void Physics(Engine&) {}
    virtual void AfterLateUpdate(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void SceneStarted(Engine&, Scene&) {}
};

// How a component joins the engine-wide service that serves it (see docs/systems.md): it calls Join in
// OnEnable and Leave in OnDisable. The engine disables every component before destroying it, so these two
// bracket the member's whole time in the system. Without the service (a headless engine has no renderer, a
// test engine only what the test adds) Join returns nullptr and the member stays inert.
template <class S, class Member>
S* Join(Member& member) {
    S* system = member.engine().template Find<S>();
    if (system) system->Add(member);
    return system;
}
template <class S, class Member>
void Leave(Member& member) {
    if (S* system = member.engine().template Find<S>()) system->Remove(member);
}

}  // namespace engine
