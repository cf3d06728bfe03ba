/*
 * Holds the root objects of a scene and tells the engine, if one is attached, when that set
 * changes. AddRoot takes ownership of an object and Detach hands it back to the caller. The
 * lookups walk the roots in order and return the first match as a non-owning pointer.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

// Destroys the objects while the scene's other members still exist.
Scene::~Scene() { roots_.clear(); }

SceneObject& Scene::CreateObject(std::string name) { return AddRoot(std::make_unique<SceneObject>(std::move(name))); }

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    // Taken before the move below, which leaves object null.
    SceneObject& ref = *object;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
    ref.JoinScene(this);
    if (engine_) engine_->HierarchyChanged();
    if (running_ && engine_) engine_->CreateTree(ref);
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // For "a/b/c", the first live root named a gets "b/c"; a later root of the same name is not
    // tried.
    for (const auto& root : roots_)
        if (root->name() == first && !root->destroyed())
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    return nullptr;
}

namespace {

SceneObject* FindActiveWithTag(SceneObject& object, std::string_view tag) {
    // An inactive or destroyed object hides its whole subtree.
    if (!object.activeInHierarchy() || object.destroyed()) return nullptr;
    if (object.CompareTag(tag)) return &object;
    for (const auto& child : object.children())
        if (SceneObject* found = FindActiveWithTag(*child, tag)) return found;
    return nullptr;
}

}  // namespace

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& root : roots_)
        if (SceneObject* found = FindActiveWithTag(*root, tag)) return found;
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object.
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    if (engine_) engine_->HierarchyChanged();
    return out;
}

}  // namespace engine
