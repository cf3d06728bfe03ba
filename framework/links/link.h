#pragma once
#include <typeinfo>

#include "engine/core/object.h"

namespace Kestrum {

// A fetched link to an engine object or to a plain object held by one. It reads as absent once its
// keeper (the object itself, or the component that owns the plain object) is destroyed; using it while
// absent throws engine::MissingReferenceError naming T.
template <class T>
class Link {
public:
    Link() = default;
    Link(std::nullptr_t) {}
    // `keeper` null: nothing guards the target (a plain object whose publisher withdraws it in time).
    Link(T* target, engine::Object* keeper) : target_(target), keeper_(keeper), kept_(keeper != nullptr) {}

    T* get() const { return target_ && (!kept_ || keeper_.get()) ? target_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* Checked() const {
        T* p = get();
        if (!p) engine::ThrowMissingReference(typeid(T));
        return p;
    }

    T* target_ = nullptr;
    engine::Ref<engine::Object> keeper_;
    bool kept_ = false;
};

// The engine object behind a polymorphic value, or null for a plain object.
inline engine::Object* EngineObjectOf(engine::Polymorphic* value) {
    return dynamic_cast<engine::Object*>(value);
}

}  // namespace Kestrum
