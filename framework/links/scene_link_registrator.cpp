/*
 * Keeps the links of one engine in its SharedLinks singleton, as a list searched by type and a map
 * searched by name. Awake publishes a component's authored links and records each one once it is
 * in; OnDestroy withdraws what those records name. Changes to the list raise a version number,
 * which is how answers cached by GetLink become stale, while named links are looked up afresh.
 */
#include "framework/links/scene_link_registrator.h"

namespace Kestrum {

SceneLinkRegistrator::Published SceneLinkRegistrator::Publish(engine::Polymorphic* value) {
    engine::Object* object = dynamic_cast<engine::Object*>(value);
    // The flag tells a plain object, whose reference is empty from the start, from an engine
    // object whose reference emptied on destruction.
    return Published{value, engine::Ref<engine::Object>(object), object != nullptr};
}

void SceneLinkRegistrator::AddLink(engine::Engine& engine, engine::Polymorphic* value) {
    SharedLinks& links = Shared(engine);
    links._sharedDependencies.push_back(Publish(value));
    ++links._version;
}

void SceneLinkRegistrator::DelLink(engine::Engine& engine, const engine::Polymorphic* value) {
    SharedLinks& links = Shared(engine);
    auto& list = links._sharedDependencies;
    // Compares addresses only and removes the first match, so a value added twice stays published
    // until a second call.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->object == value) {
            list.erase(it);
            // Erasing shifts later entries, so the indices held by cached answers no longer fit.
            ++links._version;
            return;
        }
}

void SceneLinkRegistrator::AddNamedLink(engine::Engine& engine, const std::string& name,
                                        engine::Polymorphic* link) {
    if (!Shared(engine)._sharedNamedLinks.try_emplace(name, Publish(link)).second) throw DuplicateKeyError(name);
}

void SceneLinkRegistrator::DelNamedLink(engine::Engine& engine, const std::string& name) {
    Shared(engine)._sharedNamedLinks.erase(name);
}

engine::Polymorphic* SceneLinkRegistrator::FindNamed(engine::Engine& engine, const std::string& name) {
    const auto& map = Shared(engine)._sharedNamedLinks;
    auto it = map.find(name);
    if (it == map.end()) throw KeyNotFoundError(name);
    return it->second.current();
}

void SceneLinkRegistrator::Awake() {
    for (const auto& link : _typeLinks) {
        AddLink(engine(), link.get());
        _publishedTypeLinks.push_back(link.get());
    }
    for (const NamedLink& named : _namedLinks) {
        AddNamedLink(engine(), named.name, named.link.get());
        // Recorded after the call, so a name refused as a duplicate is not withdrawn later from
        // the link that holds it.
        _publishedNames.push_back(named.name);
    }
}

void SceneLinkRegistrator::OnDestroy() {
    for (engine::Polymorphic* link : _publishedTypeLinks) DelLink(engine(), link);
    for (const std::string& name : _publishedNames) DelNamedLink(engine(), name);
    _publishedTypeLinks.clear();
    _publishedNames.clear();
}

KESTRUM_REGISTER(SceneLinkRegistrator, engine::Component, "SceneLinkRegistrator")

}  // namespace Kestrum
