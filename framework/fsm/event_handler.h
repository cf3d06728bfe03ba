#pragma once

namespace Kestrum::Fsm2 {

// Implemented by a state behaviour for each event data type it handles.
template <class T>
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void OnEvent(T data) = 0;
};

}  // namespace Kestrum::Fsm2
