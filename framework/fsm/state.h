#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/core/reflect.h"
#include "engine/core/engine.h"
#include "framework/fsm/event_handler.h"
#include "framework/fsm/state_behaviour.h"

class IInjector;

namespace Kestrum::Fsm2 {

// A node of a hierarchical state machine: ordered behaviours and ordered child states, of which exactly one
// is active while this state is. A root loaded from content owns its subtree and is shared by every host
// that refers to it, so it is never run itself: each controller runs a Clone().
class State final : public engine::DataAsset {
public:
    std::string name;
    std::vector<std::unique_ptr<StateBehaviour>> _behaviours;
    std::vector<std::unique_ptr<State>> _childStates;

    // Sets up the tree once, before the first entry: behaviours of a state before those of its children.
    void Awake2(IInjector& injector, engine::Engine& engine);
    void Enter();
    void Exit();
    void Update();
    // Switches the active child to the child named `name` now; an unknown name only logs a warning.
    void SetState(const std::string& name);
    void SetStateOfBehaviour(const std::string& name);
    float GetActiveTime() const;
    std::unique_ptr<State> Clone() const;

    // Delivers `data` down the active chain, outer level first; a handler's switch request stops it there.
    template <class T>
    void InvokeEvent(T& data) {
        _deferredSetState.reset();
        for (const auto& behaviour : _behaviours) {
            auto* handler = dynamic_cast<IEventHandler<T>*>(behaviour.get());
            if (!handler) continue;
            handler->OnEvent(data);
            if (_deferredSetState) {
                ServeRequest();
                return;
            }
        }
        if (_currentChildState) _currentChildState->InvokeEvent(data);
    }

    State* parentState() const { return _parentState; }
    State* currentChildState() const { return _currentChildState; }
    // The clock and random source of the engine the machine runs in.
    const engine::Time& clock() const { return _engine->time(); }
    engine::Random& random() const { return _engine->random(); }

    static void Reflect(engine::FieldList<State>& f) {
        f.Add("name", &State::name)
            .Add("_behaviours", &State::_behaviours)
            .Add("_childStates", &State::_childStates);
    }

private:
    void SetChildStateInstantly(const std::string& name);
    void SetChildState(int id);
    std::unique_ptr<State> Clone(State* parent) const;
    // Hands the pending request to the parent, which switches this state away; clears it either way.
    void ServeRequest();
    float gameTime() const { return static_cast<float>(clock().time); }

    State* _parentState = nullptr;
    State* _currentChildState = nullptr;
    float _enterTime = 0;
    std::optional<std::string> _deferredSetState;
    int _enterBehavioursCount = 0;
    engine::Engine* _engine = nullptr;
};

}  // namespace Kestrum::Fsm2
