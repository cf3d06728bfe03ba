#include "framework/links/scene_link_registrator.h"

namespace Kestrum {

std::vector<SceneLinkRegistrator::Published>& SceneLinkRegistrator::_sharedDependencies() {
    static std::vector<Published> list = [] {
        std::vector<Published> l;
        l.reserve(16);
        return l;
    }();
    return list;
}

std::unordered_map<std::string, SceneLinkRegistrator::Published>& SceneLinkRegistrator::_sharedNamedLinks() {
    static std::unordered_map<std::string, Published> map = [] {
        std::unordered_map<std::string, Published> m;
        m.reserve(4);
        return m;
    }();
    return map;
}

SceneLinkRegistrator::Published SceneLinkRegistrator::Publish(engine::Polymorphic* value) {
    engine::Object* object = dynamic_cast<engine::Object*>(value);
    return Published{value, engine::Ref<engine::Object>(object), object != nullptr};
}

void SceneLinkRegistrator::AddLink(engine::Polymorphic* value) {
    _sharedDependencies().push_back(Publish(value));
}

void SceneLinkRegistrator::DelLink(const engine::Polymorphic* value) {
    auto& list = _sharedDependencies();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->object == value) {
            list.erase(it);
            return;
        }
}

void SceneLinkRegistrator::AddNamedLink(const std::string& name, engine::Polymorphic* link) {
    if (!_sharedNamedLinks().try_emplace(name, Publish(link)).second) throw DuplicateKeyError(name);
}

void SceneLinkRegistrator::DelNamedLink(const std::string& name) {
    _sharedNamedLinks().erase(name);
}

engine::Polymorphic* SceneLinkRegistrator::FindNamed(const std::string& name) {
    auto& map = _sharedNamedLinks();
    auto it = map.find(name);
    if (it == map.end()) throw KeyNotFoundError(name);
    return it->second.current();
}

void SceneLinkRegistrator::Awake() {
    for (const auto& link : _typeLinks) {
        AddLink(link.get());
        _publishedTypeLinks.push_back(link.get());
    }
    for (const NamedLink& named : _namedLinks) {
        AddNamedLink(named.name, named.link.get());
        _publishedNames.push_back(named.name);
    }
}

void SceneLinkRegistrator::OnDestroy() {
    for (engine::Polymorphic* link : _publishedTypeLinks) DelLink(link);
    for (const std::string& name : _publishedNames) DelNamedLink(name);
    _publishedTypeLinks.clear();
    _publishedNames.clear();
}

KESTRUM_REGISTER(SceneLinkRegistrator, engine::Component, "SceneLinkRegistrator")

}  // namespace Kestrum
