#pragma once

class IInjector;

namespace Kestrum {

// A switchable piece of per-frame logic embedded in its owner as an authored value. The owner wires it once
// (Awake), switches it with SetEnabled, and ticks it with Run; Enter and Exit fire only on real changes.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    virtual void Awake(IInjector& injector) { (void)injector; }

    bool enabled() const { return _enabled; }
    // The flag changes only after Enter or Exit returns: Enter still reads false, Exit still reads true.
    void SetEnabled(bool value) {
        if (value == _enabled) return;
        if (value)
            Enter();
        else
            Exit();
        _enabled = value;
    }
    void Run() {
        if (_enabled) Update();
    }

protected:
    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update() {}

private:
    bool _enabled = false;
};

}  // namespace Kestrum
