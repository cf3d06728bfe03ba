#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "framework/links/link.h"
#include "framework/links/orderable_event.h"
#include "framework/links/scene_link_registrator.h"

namespace Kestrum {

// An internal link that the injector does not hold.
class LinkNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registered simple name of a type ("EvolutionData" for "PlayerCharacter.EvolutionData"); for an
// unregistered type, its C++ name without namespaces.
std::string SimpleNameOf(const std::type_info& type);

}  // namespace Kestrum

// How components reach their collaborators: external links from the engine-wide registry, internal ones
// from the injector's own object, and ordered events of both kinds. The generic front door turns each
// request into a small virtual lookup.
class IInjector {
public:
    virtual ~IInjector() = default;

    template <class T>
    Kestrum::Link<T> GetExternalLink() {
        return Wrap(Kestrum::SceneLinkRegistrator::GetLink<T>(LinkScope()));
    }
    template <class T>
    Kestrum::Link<T> GetExternalLink(const std::string& name) {
        return Wrap(Kestrum::SceneLinkRegistrator::GetNamedLink<T>(LinkScope(), name));
    }
    template <class T>
    Kestrum::Link<T> GetInternalLink() {
        return GetInternalLink<T>(std::string_view{});
    }
    // An empty name requires none. Engine object types (strictly derived from engine::Object, and the
    // transform of an object) are searched among the reference vars, everything else among the value vars.
    template <class T>
    Kestrum::Link<T> GetInternalLink(std::string_view name) {
        if constexpr (std::is_same_v<T, engine::Transform>) {
            Match m = FindInternal(true, name, &CastsTo<engine::SceneObject>);
            if (m.var)
                return Kestrum::Link<T>(&static_cast<engine::SceneObject*>(m.var)->transform(), m.keeper);
        } else {
            constexpr bool referenceVars =
                std::is_base_of_v<engine::Object, T> && !std::is_same_v<T, engine::Object>;
            Match m = FindInternal(referenceVars, name, &CastsTo<T>);
            if (m.var) return Kestrum::Link<T>(dynamic_cast<T*>(m.var), m.keeper);
        }
        ThrowNotFound(typeid(T), name);
    }

    template <class T>
    Kestrum::CustomEvent::OrderableEvent<T>& GetExternalEvent() {
        return static_cast<Kestrum::CustomEvent::OrderableEvent<T>&>(
            ExternalEvent(typeid(Kestrum::CustomEvent::OrderableEvent<T>), &MakeEvent<T>));
    }
    template <class T>
    Kestrum::CustomEvent::OrderableEvent<T>& GetInternalEvent() {
        return static_cast<Kestrum::CustomEvent::OrderableEvent<T>&>(
            InternalEvent(typeid(Kestrum::CustomEvent::OrderableEvent<T>), &MakeEvent<T>));
    }

protected:
    struct Match {
        engine::Polymorphic* var = nullptr;
        engine::Object* keeper = nullptr;  // what the fetched link's life depends on
    };
    using IsA = bool (*)(engine::Polymorphic&);
    using MakeEventFn = std::unique_ptr<Kestrum::CustomEvent::EventBase> (*)();

    // The engine whose external links and events this injector reaches.
    virtual engine::Engine& LinkScope() = 0;
    // The first present entry of the chosen array that passes `isA` and, when `name` is not empty, has that
    // name.
    virtual Match FindInternal(bool referenceVars, std::string_view name, IsA isA) = 0;
    // The cached event of exactly `type`, made by `make` on first request.
    virtual Kestrum::CustomEvent::EventBase& InternalEvent(const std::type_info& type, MakeEventFn make) = 0;
    virtual Kestrum::CustomEvent::EventBase& ExternalEvent(const std::type_info& type, MakeEventFn make) = 0;

private:
    // Whether `v` is a T. The answer depends on v's class alone, so each class is cast once and its answer
    // kept, as the engine's component lookups do; lookups at a load meet the same few classes many times.
    template <class T>
    static bool CastsTo(engine::Polymorphic& v) {
        static std::vector<std::pair<const std::type_info*, bool>> verdicts;
        const std::type_info* type = &typeid(v);
        for (const auto& [known, is] : verdicts)
            if (known == type) return is;
        const bool is = dynamic_cast<T*>(&v) != nullptr;
        verdicts.emplace_back(type, is);
        return is;
    }
    template <class T>
    static Kestrum::Link<T> Wrap(T* target) {
        engine::Object* keeper = nullptr;
        if constexpr (std::is_polymorphic_v<T>) keeper = dynamic_cast<engine::Object*>(target);
        return Kestrum::Link<T>(target, keeper);
    }
    template <class T>
    static std::unique_ptr<Kestrum::CustomEvent::EventBase> MakeEvent() {
        return std::make_unique<Kestrum::CustomEvent::OrderableEvent<T>>();
    }
    [[noreturn]] static void ThrowNotFound(const std::type_info& type, std::string_view name);
};

namespace Kestrum {

// The injector among the components of `object`; throws when there is none.
IInjector& InjectorOf(const engine::SceneObject& object);
// The injector of `object` or, failing that, of its nearest ancestor that has one; throws when there is none.
IInjector& InjectorInParent(const engine::SceneObject& object);

}  // namespace Kestrum
