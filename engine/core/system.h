#pragma once
#include "engine/core/object.h"

namespace engine {

class Engine;
class Scene;

// An engine-wide service that takes part in the frame (physics, screen interface, cameras, rendering).
// The engine calls these at their places in the frame, in the order the systems were added.
class System : public Polymorphic {
public:
    // The places in the frame, in frame order.
    enum Phase : uint8_t { kAfterInput, kPhysics, kAfterLateUpdate, kRender, kPhaseCount };

    // The defaults mark their place unused, and the engine stops calling it: most systems take part in one
    // or two places only. An override must not call them.
    virtual void AfterInput(Engine&) { MarkUnused(kAfterInput); }
    virtual void Physics(Engine&) { MarkUnused(kPhysics); }
    virtual void AfterLateUpdate(Engine&) { MarkUnused(kAfterLateUpdate); }
    virtual void Render(Engine&) { MarkUnused(kRender); }
    virtual void SceneStarted(Engine&, Scene&) {}

    bool Uses(Phase phase) const { return (unused_ & (1u << phase)) == 0; }

private:
    void MarkUnused(Phase phase) { unused_ |= static_cast<uint8_t>(1u << phase); }
    uint8_t unused_ = 0;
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
