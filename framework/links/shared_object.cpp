/*
 * Answers the lookups that IInjector's templates reduce to a type and a test function. Internal
 * links come from this component's two arrays, and nothing found there is cached here. Events are
 * made on first request and then reused: internal ones live in this component, external ones in a
 * singleton of the engine, so injectors of the same engine share them. The codec at the end keeps
 * engine objects out of the value vars while loading.
 */
#include "framework/links/shared_object.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace {

Kestrum::CustomEvent::EventBase& FindOrMake(
    std::vector<std::unique_ptr<Kestrum::CustomEvent::EventBase>>& cache, const std::type_info& type,
    std::unique_ptr<Kestrum::CustomEvent::EventBase> (*make)()) {
    // Matches the exact dynamic type, which the static_cast in IInjector relies on; `make` must
    // therefore build an event of that same type.
    for (const auto& event : cache)
        if (const auto& e = *event; typeid(e) == type) return *event;
    // The list owns events through pointers, so references handed out earlier stay valid when it
    // grows.
    return *cache.emplace_back(make());
}

}  // namespace

void SharedObject::AddInterLink(engine::Transform&) {
    throw std::logic_error("SharedObject.AddInterLink(NotImplemention)");
}

// Array order decides between several fits. With two entries named "a", the first failing `isA`
// and the second passing, the second is returned: a matching name alone does not end the search.
IInjector::Match SharedObject::FindInternal(bool referenceVars, std::string_view name, IsA isA) {
    if (referenceVars) {
        for (const ReferenceVar& entry : _referenceVars) {
            engine::Object* var = entry.var.get();
            // The name first: it is cheaper to compare than the type is to cast.
            if (var && (name.empty() || entry.name == name) && isA(*var)) return {var, var};
        }
    } else {
        for (const ValueVar& entry : _valueVars) {
            engine::Polymorphic* var = entry.var.get();
            // A plain value lives as long as this component; an engine object held here, as long as itself.
            if (var && (name.empty() || entry.name == name) && isA(*var)) {
                engine::Object* object = Kestrum::EngineObjectOf(var);
                return {var, object ? object : this};
            }
        }
    }
    // An empty match makes GetInternalLink throw.
    return {};
}

Kestrum::CustomEvent::EventBase& SharedObject::InternalEvent(const std::type_info& type, MakeEventFn make) {
    return FindOrMake(_cachedEvents, type, make);
}

Kestrum::CustomEvent::EventBase& SharedObject::ExternalEvent(const std::type_info& type, MakeEventFn make) {
    return FindOrMake(engine().Singleton<ExternalEvents>()._cachedExternalEvents, type, make);
}

void engine::Codec<SharedObject::ValueVar>::Read(SharedObject::ValueVar& v, const Json& j, LoadContext& ctx) {
    ReadFields({&FieldsOf<SharedObject::ValueVar>()}, {&v}, j, ctx);
    // Checked after reading, since the object's class is known only once it has been built. An
    // empty var passes.
    if (auto* object = dynamic_cast<Object*>(v.var.get()))
        ctx.Fail("a value var holds a plain value, but " + object->TypeName() +
                 " is an engine object; use a reference var");
}

engine::Json engine::Codec<SharedObject::ValueVar>::Write(const SharedObject::ValueVar& v, SaveContext& ctx) {
    Json o = Json::object();
    for (const auto& f : FieldsOf<SharedObject::ValueVar>()) o[f->name()] = f->Write(&v, ctx);
    return o;
}

void engine::Codec<SharedObject::ValueVar>::Copy(SharedObject::ValueVar& d, const SharedObject::ValueVar& s,
                                                 CopyContext& ctx) {
    for (const auto& f : FieldsOf<SharedObject::ValueVar>()) f->Copy(&d, &s, ctx);
}

KESTRUM_REGISTER(SharedObject, engine::Component, "SharedObject")
