#include "engine/core/tree_copy.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {
namespace {

class TreeMap final : public CopyContext {
public:
    Object* Remap(Object* original) override {
        const auto it = std::lower_bound(copies.begin(), copies.end(), original,
                                         [](const auto& entry, const Object* o) { return entry.first < o; });
        return it != copies.end() && it->first == original ? it->second : original;
    }
    // Original to copy, sorted by original once the shape is copied: a tree copy looks up far fewer than it
    // adds, so a sorted list beats a hash map.
    std::vector<std::pair<Object*, Object*>> copies;
    std::vector<std::pair<Component*, Component*>> components;  // copy, original
};

// One object with its pose, flags and components (their fields still unset), without children.
std::unique_ptr<SceneObject> CopyNode(const SceneObject& original, TreeMap& map) {
    auto copy = std::make_unique<SceneObject>(original.name());
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    copy->SetActive(original.activeSelf());
    Transform& t = copy->transform();
    t.SetLocalPosition(original.transform().localPosition());
    t.SetLocalRotation(original.transform().localRotation());
    t.SetLocalScale(original.transform().localScale());
    map.copies.emplace_back(const_cast<SceneObject*>(&original), copy.get());
    for (const auto& c : original.components()) {
        const TypeInfo* type = c->typeInfo();
        if (!type || !type->create)
            throw std::logic_error("cannot copy '" + original.path() + "': its " + c->TypeName() +
                                   " is not a registered, creatable type");
        std::unique_ptr<Polymorphic> made = type->create();
        auto* component = static_cast<Component*>(static_cast<Object*>(made.release()));
        component->SetEnabled(c->enabled());
        copy->AddComponent(std::unique_ptr<Component>(component), type);
        map.copies.emplace_back(c.get(), component);
        map.components.emplace_back(component, c.get());
    }
    return copy;
}

// Parents first: a child joins an object whose own subtree is still empty, so joining walks nothing below.
void CopyChildren(const SceneObject& original, SceneObject& copy, TreeMap& map) {
    for (const auto& child : original.children()) CopyChildren(*child, copy.AddChild(CopyNode(*child, map)), map);
}

}  // namespace

std::unique_ptr<SceneObject> CopyTree(const SceneObject& original) {
    TreeMap map;
    std::unique_ptr<SceneObject> copy = CopyNode(original, map);
    CopyChildren(original, *copy, map);
    std::sort(map.copies.begin(), map.copies.end());
    for (auto& [made, from] : map.components) CopyObjectFields(*from->typeInfo(), *made, *from, map);
    return copy;
}

}  // namespace engine
