#pragma once
#include <string>

#include "engine/core/random.h"
#include "engine/core/reflect.h"

class IInjector;

namespace Kestrum::Fsm2 {

class State;

// Base of the behaviours authored inside a state: they react to entry, exit and each frame, and move
// their state to a sibling by name.
class StateBehaviour : public engine::Polymorphic {
public:
    // The owning state, set when the tree is set up.
    State* state = nullptr;

    virtual void Awake(IInjector& injector) { (void)injector; }
    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update() {}

    // Asks for the owning state to be replaced by its sibling `name` once the current Enter or Update
    // returns.
    void SetState(const std::string& name);
    // Game time since the end of the owning state's last entry.
    float GetStateTime() const;

protected:
    // Frame time of the running machine.
    float deltaTime() const;
    // The random source of the engine the machine runs in.
    engine::Random& random() const;
};

}  // namespace Kestrum::Fsm2
