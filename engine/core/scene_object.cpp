/*
 * Keeps a tree of scene objects consistent while nodes are added, moved, switched on or off and
 * searched. Every node stores its scene and a cached active flag derived from its own flag and its
 * parent's, so structural changes first fix ownership and parent links, then refresh those values
 * from the top down. Calls that can run component code, such as creation and activation changes,
 * come last, once the tree is settled. They are made only in a running scene; elsewhere the same
 * methods just edit data.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Outside any scene and without a parent, the copy is active in its hierarchy as it is itself.
SceneObject::SceneObject(const SceneObject& original, CopyTag)
    : name_(original.name_),
      tag_(original.tag_),
      layer_(original.layer_),
      activeSelf_(original.activeSelf_),
      activeInHierarchy_(original.activeSelf_) {
    // The transform is bound to its own object and cannot be copied, so only its local pose is
    // carried over.
    transform_.CopyLocalPose(original.transform_);
    components_.reserve(original.components_.size());
    children_.reserve(original.children_.size());
}

std::unique_ptr<SceneObject> SceneObject::CopyOwnState(const SceneObject& original) {
    return std::unique_ptr<SceneObject>(new SceneObject(original, CopyTag{}));
}

SceneObject::~SceneObject() {
    // Children and components go without callbacks: the engine has run those before letting go of the object.
    children_.clear();
    components_.clear();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31, got " + std::to_string(layer));
    layer_ = layer;
}

Engine& SceneObject::engine() const {
    if (!scene_ || !scene_->engine()) throw std::logic_error("object '" + name_ + "' is not in a running scene");
    return *scene_->engine();
}

static bool Running(const Scene* scene) { return scene && scene->running(); }

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent, switching this on sets activeSelf_ but leaves activeInHierarchy_
    // false, so the engine is told nothing.
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (Running(scene_) && was != activeInHierarchy_) engine().ActivationChanged(*this, activeInHierarchy_);
}

void SceneObject::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (const auto& child : children_) child->RefreshActiveInHierarchy();
}

bool SceneObject::destroyScheduled() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->destroyScheduled_ || o->destroyed_) return true;
    return false;
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

size_t SceneObject::depth() const {
    size_t depth = 0;
    for (const SceneObject* p = parent_; p; p = p->parent_) ++depth;
    return depth;
}

// Takes one name per step: "A/B" looks for A among the children, then for B below it. An empty
// path gives this object and a missing name gives nullptr. The first child with a matching name is
// taken with no way back, so a B under a second A is not found.
SceneObject* SceneObject::Find(std::string_view relativePath) const {
    const SceneObject* at = this;
    while (!relativePath.empty() && at) {
        const size_t slash = relativePath.find('/');
        const std::string_view part = relativePath.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name_ == part && !child->destroyed_) {
                next = child.get();
                break;
            }
        at = next;
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::AddChild(std::string name) { return AddChild(std::make_unique<SceneObject>(std::move(name))); }

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    // The scene is joined after parent_ is set because the active flag is derived from the parent.
    ref.JoinScene(scene_);
    NoteHierarchyChange();
    ref.transform().Changed();  // world values now derive from us
    if (Running(scene_)) engine().CreateTree(ref);
    return ref;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    const TypeInfo* type = TypeRegistry::Find(*component);
    return AddComponent(std::move(component), type);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
    // The component lives on the heap, so this reference stays valid when the list grows, even
    // during CreateTree.
    Component& ref = *component;
    ref.owner_ = this;
    ref.transform_ = &transform_;
    // A null type is accepted: the default priority stays, and SendMessage skips the component.
    ref.type_ = type;
    if (ref.type_) ref.priority_ = ref.type_->priority;
    components_.push_back(std::move(component));
    NoteHierarchyChange();
    if (Running(scene_) && activeInHierarchy_) {
        engine().CreateTree(*this);
    }
    return ref;
}

void SceneObject::SendMessage(std::string_view message, Object* argument) {
    // Handlers may add components; walk by index over the ones present now.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *components_[i];
        if (c.destroyPending()) continue;
        if (!c.typeInfo()) continue;
        if (auto handler = c.typeInfo()->FindMessage(message)) {
            // Outside a running scene the handler is called directly, so an exception it throws
            // reaches the sender.
            if (Running(scene_))
                engine().Guard(c, "message", [&] { handler(c, argument); });
            else
                handler(c, argument);
        }
    }
}

void SceneObject::NoteHierarchyChange() {
    // Tests for an engine and not for running, so changes made before the scene starts are
    // reported too once it has one.
    if (scene_ && scene_->engine_) scene_->engine_->HierarchyChanged(this);
}

void SceneObject::AttachTo(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) child->AttachTo(scene);
}

void SceneObject::JoinScene(Scene* scene) {
    scene_ = scene;
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (const auto& child : children_) child->JoinScene(scene);
}

// World values are not touched here; Transform::SetParent marks them stale after this returns.
void SceneObject::Reparent(SceneObject* newParent) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting an object to itself is refused as well.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) throw std::logic_error("cannot parent '" + name_ + "' under its own descendant");
    const bool wasActive = activeInHierarchy_;
    // The old parent is noted while still linked; the call near the end starts from the new
    // position.
    if (parent_) parent_->NoteHierarchyChange();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase, which would otherwise destroy this object.
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->Detach(*this);
    } else {
        throw std::logic_error("cannot re-parent '" + name_ + "': nothing owns it");
    }
    parent_ = newParent;
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));
    AttachTo(targetScene);
    RefreshActiveInHierarchy();
    NoteHierarchyChange();
    if (Running(scene_) && wasActive != activeInHierarchy_) engine().ActivationChanged(*this, activeInHierarchy_);
}

}  // namespace engine
