/*
 * Finds injectors on scene objects and builds the errors for failed lookups. Missing injectors and
 * missing links both throw LinkNotFoundError, so callers get a reference and never test for null.
 */
#include "framework/links/injector.h"

#include <algorithm>

#include "engine/core/type_registry.h"

namespace Kestrum {

std::string SimpleNameOf(const std::type_info& type) {
    std::string name = engine::TypeRegistry::NameOf(type);
    if (engine::TypeRegistry::Find(type)) return name;
    // Cutting at the template bracket keeps a "::" inside the arguments from being matched:
    // "a::B<c::D>" is searched as "a::B" and yields "B<c::D>". Without a bracket, min() turns npos
    // into the full length.
    const std::string_view plain(name.data(), std::min(name.size(), name.find('<')));
    const size_t colons = plain.rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

IInjector& InjectorOf(const engine::SceneObject& object) {
    if (auto* injector = object.GetComponent<IInjector>()) return *injector;
    throw LinkNotFoundError("No IInjector on " + object.path());
}

IInjector& InjectorInParent(const engine::SceneObject& object) {
    if (auto* injector = object.GetComponentInParent<IInjector>()) return *injector;
    throw LinkNotFoundError("No IInjector on " + object.path() + " or its ancestors");
}

}  // namespace Kestrum

void IInjector::ThrowNotFound(const std::type_info& type, std::string_view name) {
    throw Kestrum::LinkNotFoundError("SharedObject.GetInternalLink(NotFoundLink, Type=" +
                                     Kestrum::SimpleNameOf(type) + ", Name=" + std::string(name) + ")");
}
