#include "engine/core/tree_copy.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {
namespace {

class TreeMap final : public CopyContext {
public:
    Object* Remap(Object* original) override {
        for (size_t i = Slot(original);; i = (i + 1) & mask_) {
            if (table_[i].first == original) return table_[i].second;
            if (!table_[i].first) return original;
        }
    }
    // Once the shape is copied: an open-addressed table of at least twice the entries, by the original's
    // address: one pass builds it, and a lookup is one probe or a few.
    void Index() {
        bits_ = 4;
        while ((size_t{1} << bits_) < 2 * copies.size()) ++bits_;
        table_.assign(size_t{1} << bits_, {nullptr, nullptr});
        mask_ = table_.size() - 1;
        for (const auto& entry : copies) {
            size_t i = Slot(entry.first);
            while (table_[i].first) i = (i + 1) & mask_;
            table_[i] = entry;
        }
    }
    std::vector<std::pair<Object*, Object*>> copies;  // original, copy
    std::vector<std::pair<Component*, Component*>> components;  // copy, original

private:
    size_t Slot(const Object* o) const {
        return size_t((reinterpret_cast<uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - bits_));
    }
    std::vector<std::pair<Object*, Object*>> table_;
    size_t mask_ = 0;
    int bits_ = 4;
};

// One object with its pose, flags and components (their fields still unset), without children.
std::unique_ptr<SceneObject> CopyNode(const SceneObject& original, TreeMap& map) {
    std::unique_ptr<SceneObject> copy = SceneObject::CopyOwnState(original);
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

void CountTree(const SceneObject& original, size_t& objects, size_t& components) {
    ++objects;
    components += original.components().size();
    for (const auto& child : original.children()) CountTree(*child, objects, components);
}

}  // namespace

std::unique_ptr<SceneObject> CopyTree(const SceneObject& original) {
    TreeMap map;
    size_t objects = 0, components = 0;
    CountTree(original, objects, components);
    map.copies.reserve(objects + components);
    map.components.reserve(components);
    std::unique_ptr<SceneObject> copy = CopyNode(original, map);
    CopyChildren(original, *copy, map);
    map.Index();
    for (auto& [made, from] : map.components) CopyObjectFields(*from->typeInfo(), *made, *from, map);
    return copy;
}

}  // namespace engine
