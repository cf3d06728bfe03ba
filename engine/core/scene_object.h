#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/type_table.h"

namespace engine {

class Engine;
class Scene;

namespace detail {
// A component as a T, or nullptr: dynamic_cast walks the class hierarchy on every call, so the answer for
// each registered type is found once and then read by the type's index. The type decides it: a registered
// component's TypeInfo is that of its own class.
template <class T>
T* ComponentAs(Component* c) {
    const TypeInfo* type = c->typeInfo();
    if (!type) return dynamic_cast<T*>(c);
    static TypeTable<bool> isA;
    if (!isA.Get(*type, [&] { return dynamic_cast<T*>(c) != nullptr; })) return nullptr;
    // Interfaces beside Component are reached across the hierarchy, which only dynamic_cast does.
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

// What a scene object or a scene owns (children, components, roots), in memory that scene loads recycle.
template <class T>
using OwnedList = std::vector<std::unique_ptr<T>, detail::RecycledAllocator<std::unique_ptr<T>>>;

// A node of the scene graph: name, tag, layer, active flag, transform, components and children.
// A scene owns its root objects; an object owns its components and children.
class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    // A new object outside any scene with the own state of `original` (name, tag, layer, active flag, local
    // pose), no components or children yet, and room for as many as it has: the first step of a tree copy.
    static std::unique_ptr<SceneObject> CopyOwnState(const SceneObject& original);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching the active flag enables or disables the components below it that change state, and ends
    // every routine running on the ones that go inactive.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const OwnedList<SceneObject>& children() const { return children_; }
    // The engine's hierarchy version when the components or children of this object, or of one below it,
    // last changed: a system that cached a subtree checks one number to know it is still the same.
    uint64_t treeVersion() const { return treeVersion_; }
    Scene* scene() const { return scene_; }
    // The engine this object lives in; throws for an object outside any scene (a template's original).
    Engine& engine() const;
    bool destroyed() const { return destroyed_; }
    // True from the moment it (or an ancestor) is due to be destroyed at the end of this frame.
    bool destroyScheduled() const;
    // Names from the root down, joined with '/'.
    std::string path() const;
    // How many ancestors it has: 0 for a root.
    size_t depth() const;
    // A descendant by relative path ("Child/Grandchild"), or nullptr.
    SceneObject* Find(std::string_view relativePath) const;

    // Adds a child object; it joins this object's scene (with its creation step if the scene is running).
    SceneObject& AddChild(std::string name);
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    // The same for a component whose registered type the caller already holds (copies, content loads):
    // `type` must be TypeRegistry::Find(*component).
    Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo* type);
    const OwnedList<Component>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyPending())
                if (auto* t = detail::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent() const {
        std::vector<T*> out;
        for (const SceneObject* o = this; o; o = o->parent_) o->CollectOwn(out);
        return out;
    }

    // Calls the handler named `message` on every component of this object that declares one, passing
    // `argument` along.
    void SendMessage(std::string_view message, Object* argument = nullptr);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    template <class T>
    void CollectOwn(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyPending())
                if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        CollectOwn(out);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    void Reparent(SceneObject* newParent);
    void NoteHierarchyChange();
    void AttachTo(Scene* scene);
    // AttachTo and RefreshActiveInHierarchy in one walk, for a tree that joins a scene or a parent.
    void JoinScene(Scene* scene);
    struct CopyTag {};
    SceneObject(const SceneObject& original, CopyTag);
    void RefreshActiveInHierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyScheduled_ = false;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    uint64_t treeVersion_ = 0;
    Scene* scene_ = nullptr;
    OwnedList<Component> components_;
    OwnedList<SceneObject> children_;
};

}  // namespace engine
