/*
 * Runs the state tree. Entry and update go from the outer state inwards, following
 * _currentChildState. A behaviour's switch request is only stored in its state; Enter or Update
 * serves it once the behaviour's hook returns, by asking the parent to exit this state and enter
 * the named sibling. Awake2 has to run before the first Enter, because the clock comes from the
 * engine it stores.
 */
#include "framework/fsm/state.h"

#include "engine/core/log.h"

namespace Kestrum::Fsm2 {

namespace {

// Behaviours hold no references into the tree, so copies keep every reference as it is.
class KeepReferences final : public engine::CopyContext {
public:
    engine::Object* Remap(engine::Object* original) override { return original; }
};

}  // namespace

void State::Awake2(IInjector& injector, engine::Engine& engine) {
    _engine = &engine;
    _deferredSetState.reset();
    for (const auto& behaviour : _behaviours) {
        // Set before Awake so that the behaviour can already reach its state's clock and random
        // source.
        behaviour->state = this;
        behaviour->Awake(injector);
    }
    for (const auto& child : _childStates) child->Awake2(injector, engine);
}

void State::Enter() {
    _enterBehavioursCount = 0;
    for (const auto& behaviour : _behaviours) {
        behaviour->Enter();
        // Counted before a request is served: if the second of three behaviours asks to switch,
        // Exit runs for the first two only.
        ++_enterBehavioursCount;
        if (_deferredSetState) {
            ServeRequest();
            // A successful switch has already exited this state, so going on would enter
            // behaviours and a child of an inactive state.
            if (_parentState) return;
        }
    }
    // Taken after the behaviours' entry and before the child's, so active time excludes neither
    // child entry nor anything later.
    _enterTime = gameTime();
    SetChildState(0);
}

void State::Exit() {
    // Same order as entry; behaviours never entered in this activity are not exited.
    for (int i = 0; i < _enterBehavioursCount; ++i) _behaviours[i]->Exit();
    if (_currentChildState) {
        _currentChildState->Exit();
        _currentChildState = nullptr;
    }
}

void State::Update() {
    // A served request ends the walk, so a newly entered state gets its first update on the next
    // call.
    for (State* level = this; level; level = level->_currentChildState) {
        for (const auto& behaviour : level->_behaviours) {
            behaviour->Update();
            if (level->_deferredSetState) {
                level->ServeRequest();
                if (level->_parentState) return;
            }
        }
    }
}

void State::SetState(const std::string& childName) {
    SetChildStateInstantly(childName);
}

void State::SetStateOfBehaviour(const std::string& siblingName) {
    // A later request within the same hook replaces the earlier one.
    _deferredSetState = siblingName;
}

float State::GetActiveTime() const {
    return gameTime() - _enterTime;
}

std::unique_ptr<State> State::Clone() const {
    return Clone(nullptr);
}

std::unique_ptr<State> State::Clone(State* parent) const {
    auto copy = std::make_unique<State>();
    copy->name = name;
    KeepReferences keep;
    copy->_behaviours.reserve(_behaviours.size());
    for (const auto& behaviour : _behaviours) {
        auto duplicate = engine::CopyPolymorphic(*behaviour, keep);
        copy->_behaviours.emplace_back(static_cast<StateBehaviour*>(duplicate.release()));
    }
    // Points into the copied tree, never back to the asset; the heap allocation keeps this address
    // stable when ownership moves.
    copy->_parentState = parent;
    copy->_childStates.reserve(_childStates.size());
    for (const auto& child : _childStates) copy->_childStates.push_back(child->Clone(copy.get()));
    return copy;
}

// With duplicate names, the first child in order is chosen.
void State::SetChildStateInstantly(const std::string& childName) {
    for (size_t i = 0; i < _childStates.size(); ++i)
        if (_childStates[i]->name == childName) {
            SetChildState(static_cast<int>(i));
            return;
        }
    engine::log::Warning("Not Find Child State " + childName + " of " + name + " State");
}

void State::SetChildState(int id) {
    if (_currentChildState) {
        _currentChildState->Exit();
        _currentChildState = nullptr;
    }
    // A state without children ends up here on entry and has no active child.
    if (id < 0 || id >= static_cast<int>(_childStates.size())) return;
    // Set before Enter, since a request made during the child's entry switches again from inside
    // that call and has to find this child to exit.
    _currentChildState = _childStates[id].get();
    _deferredSetState.reset();
    _currentChildState->Enter();
}

void State::ServeRequest() {
    // Moved to a local because behaviours exited by the switch can overwrite the pending request.
    const std::string target = std::move(*_deferredSetState);
    if (_parentState)
        _parentState->SetChildStateInstantly(target);
    else
        // The root has no parent to switch it; the request is dropped.
        engine::log::Warning("The root state " + name + " cannot switch to " + target);
    _deferredSetState.reset();
}

KESTRUM_REGISTER(State, engine::DataAsset, "State")

}  // namespace Kestrum::Fsm2
