/*
 * Gives the state machine tests a behaviour to observe and two helpers to build trees with. A test
 * nests states with AddState, puts probes on them with AddProbe, runs the tree and compares
 * FsmLog() with the expected hook order. The log belongs to the whole program, not to a probe, so
 * a test has to clear it before it counts on its contents.
 */
#pragma once
// A state behaviour that writes every hook it gets into one shared log and makes the switch requests
// it was given.
#include <string>
#include <vector>

#include "framework/fsm/state.h"

namespace test {

// The static of an inline function is one object for all source files, so probes report to the
// same vector wherever they were created.
inline std::vector<std::string>& FsmLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public Kestrum::Fsm2::StateBehaviour, public Kestrum::Fsm2::IEventHandler<int> {
public:
    std::string label;
    std::vector<std::string> enterRequests, updateRequests, exitRequests, eventRequests;
    std::vector<float> stateTimesAtEnter;

    void Enter() override {
        Note("Enter");
        stateTimesAtEnter.push_back(GetStateTime());
        for (const auto& r : enterRequests) SetState(r);
    }
    void Exit() override {
        Note("Exit");
        for (const auto& r : exitRequests) SetState(r);
    }
    void Update() override {
        Note("Update");
        for (const auto& r : updateRequests) SetState(r);
    }
    void OnEvent(int data) override {
        Note("Event" + std::to_string(data));
        for (const auto& r : eventRequests) SetState(r);
    }
    void Note(const std::string& what) { FsmLog().push_back(label + "." + what); }

    static void Reflect(engine::FieldList<Probe>& f) {
        f.Add("label", &Probe::label)
            .Add("enterRequests", &Probe::enterRequests)
            .Add("updateRequests", &Probe::updateRequests)
            .Add("exitRequests", &Probe::exitRequests)
            .Add("eventRequests", &Probe::eventRequests);
    }
};

// Leaves the child's parentState() unset; the copy that Clone() makes of the tree has the parents
// filled in.
inline Kestrum::Fsm2::State& AddState(Kestrum::Fsm2::State& parent, std::string name) {
    auto child = std::make_unique<Kestrum::Fsm2::State>();
    child->name = std::move(name);
    return *parent._childStates.emplace_back(std::move(child));
}

inline Probe& AddProbe(Kestrum::Fsm2::State& state, std::string label) {
    auto probe = std::make_unique<Probe>();
    probe->label = std::move(label);
    Probe& p = *probe;
    state._behaviours.push_back(std::move(probe));
    return p;
}

}  // namespace test
