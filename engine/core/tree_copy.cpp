#include "engine/core/tree_copy.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {
namespace {

class TreeMap final : public CopyContext {
public:
    Object* Remap(Object* original) override {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }
    std::unordered_map<Object*, Object*> copies;
    std::vector<std::pair<Component*, Component*>> components;  // copy, original
};

std::unique_ptr<SceneObject> CopyShape(const SceneObject& original, TreeMap& map) {
    auto copy = std::make_unique<SceneObject>(original.name());
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    copy->SetActive(original.activeSelf());
    Transform& t = copy->transform();
    t.SetLocalPosition(original.transform().localPosition());
    t.SetLocalRotation(original.transform().localRotation());
    t.SetLocalScale(original.transform().localScale());
    map.copies[const_cast<SceneObject*>(&original)] = copy.get();
    for (const auto& c : original.components()) {
        const TypeInfo* type = c->typeInfo();
        if (!type || !type->create)
            throw std::logic_error("cannot copy '" + original.path() + "': its " + c->TypeName() +
                                   " is not a registered, creatable type");
        std::unique_ptr<Polymorphic> made = type->create();
        auto* component = static_cast<Component*>(static_cast<Object*>(made.release()));
        component->SetEnabled(c->enabled());
        copy->AddComponent(std::unique_ptr<Component>(component));
        map.copies[c.get()] = component;
        map.components.emplace_back(component, c.get());
    }
    for (const auto& child : original.children()) copy->AddChild(CopyShape(*child, map));
    return copy;
}

}  // namespace

std::unique_ptr<SceneObject> CopyTree(const SceneObject& original) {
    TreeMap map;
    map.copies.reserve(16);
    std::unique_ptr<SceneObject> copy = CopyShape(original, map);
    for (auto& [made, from] : map.components) CopyObjectFields(*from->typeInfo(), *made, *from, map);
    return copy;
}

}  // namespace engine
