#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "framework/links/injector.h"

// The injector of one scene object: its internal links are two authored arrays, plain value objects it
// owns and engine objects it refers to, each under a name (names may be empty or repeated).
class SharedObject : public engine::Component, public IInjector {
public:
    static constexpr int kCreationPriority = -100;

    struct ValueVar {
        std::string name;
        std::unique_ptr<engine::Polymorphic> var;
        static void Reflect(engine::FieldList<ValueVar>& f) {
            f.Add("name", &ValueVar::name).Add("var", &ValueVar::var);
        }
    };
    struct ReferenceVar {
        std::string name;
        engine::Ref<engine::Object> var;
        static void Reflect(engine::FieldList<ReferenceVar>& f) {
            f.Add("name", &ReferenceVar::name).Add("var", &ReferenceVar::var);
        }
    };

    std::vector<ValueVar> _valueVars;
    std::vector<ReferenceVar> _referenceVars;

    // Internal links cannot be added at run time.
    [[noreturn]] void AddInterLink(engine::Transform& obj);

    static void Reflect(engine::FieldList<SharedObject>& f) {
        f.Add("_valueVars", &SharedObject::_valueVars).Add("_referenceVars", &SharedObject::_referenceVars);
    }

protected:
    engine::Engine& LinkScope() override { return engine(); }
    Match FindInternal(bool referenceVars, std::string_view name, IsA isA) override;
    Kestrum::CustomEvent::EventBase& InternalEvent(const std::type_info& type, MakeEventFn make) override;
    Kestrum::CustomEvent::EventBase& ExternalEvent(const std::type_info& type, MakeEventFn make) override;

private:
    using EventList = std::vector<std::unique_ptr<Kestrum::CustomEvent::EventBase>>;
    // The external events of one engine, shared by all its scenes.
    struct ExternalEvents final : engine::Polymorphic {
        ExternalEvents() { _cachedExternalEvents.reserve(12); }
        EventList _cachedExternalEvents;
    };
    std::vector<std::unique_ptr<Kestrum::CustomEvent::EventBase>> _cachedEvents;
};

// Value vars hold plain values only: an engine object named there by "$type" is rejected while loading.
template <>
struct engine::Codec<SharedObject::ValueVar> {
    static void Read(SharedObject::ValueVar& v, const Json& j, LoadContext& ctx);
    static Json Write(const SharedObject::ValueVar& v, SaveContext& ctx);
    static void Copy(SharedObject::ValueVar& d, const SharedObject::ValueVar& s, CopyContext& ctx);
};
