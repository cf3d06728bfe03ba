/*
 * Finds buttons and joysticks in the active and persistent scenes and tells where they are on the
 * screen. Buttons come from the interface's own list when there is one, otherwise from a tree
 * walk; joysticks come from the walk. Once a component is found, CentreOf brings its layout up to
 * date before its position is read, and UiInputTargets passes the results on to the input
 * injector.
 */
#include "engine/ui/ui_lookup.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

template <class T, class Accept>
T* FindFirst(const SceneObject& object, Accept& accept) {
    // An inactive object hides its whole subtree, so the walk stops here. Below, an object's own
    // components are tried before its children, the order WalkedBefore must reproduce.
    if (!object.activeInHierarchy()) return nullptr;
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled() && accept(*t)) return t;
    for (const auto& child : object.children())
        if (T* t = FindFirst<T>(*child, accept)) return t;
    return nullptr;
}

template <class T, class Accept>
T* FindInScenes(Engine& engine, Accept accept) {
    for (const Scene* scene : {engine.activeScene(), &engine.persistentScene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots())
            if (T* t = FindFirst<T>(*root, accept)) return t;
    }
    return nullptr;
}

// Where `object` stands among its siblings (a scene's roots for a root).
size_t SiblingIndex(const SceneObject& object) {
    const auto& siblings = object.parent() ? object.parent()->children() : object.scene()->roots();
    return size_t(std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; }) -
                  siblings.begin());
}

size_t ComponentIndex(const Component& c) {
    const auto& components = c.sceneObject().components();
    return size_t(std::find_if(components.begin(), components.end(), [&](const auto& o) { return o.get() == &c; }) -
                  components.begin());
}

// Whether a tree walk of the active scene, then the persistent one (each object before its children)
// reaches `a` before `b`.
bool WalkedBefore(const Engine& engine, const Component& a, const Component& b) {
    const bool aActive = a.sceneObject().scene() == engine.activeScene();
    // With one component in the active scene and the other elsewhere, the active scene's comes
    // first.
    if (aActive != (b.sceneObject().scene() == engine.activeScene())) return aActive;
    if (&a.sceneObject() == &b.sceneObject()) return ComponentIndex(a) < ComponentIndex(b);
    // Up to the children of the nearest common ancestor (or two roots), then their order decides.
    const SceneObject* x = &a.sceneObject();
    const SceneObject* y = &b.sceneObject();
    size_t dx = x->depth(), dy = y->depth();
    // Bring both to the same depth. Meeting the other object on the way up makes it an ancestor,
    // which the walk reaches first.
    for (; dx > dy; --dx)
        if ((x = x->parent()) == y) return false;  // `b` is an ancestor of `a`
    for (; dy > dx; --dy)
        if ((y = y->parent()) == x) return true;
    // Two roots both have a null parent, so the loop ends there too and SiblingIndex compares
    // their places among the scene's roots.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return SiblingIndex(*x) < SiblingIndex(*y);
}

// Only the found element's own chain is laid out: its centre depends on nothing else.
glm::vec2 CentreOf(Engine& engine, const Component& c) {
    // The rectangle may be out of date if something moved since the last layout.
    if (UiSystem* ui = engine.Find<UiSystem>()) ui->LayoutTowards(c.sceneObject());
    const auto* rt = c.sceneObject().GetComponent<RectTransform>();
    return rt ? glm::vec2(rt->worldCenter()) : glm::vec2(c.transform().position());
}

}  // namespace

bool MatchesNamePath(const SceneObject& object, std::string_view path) {
    size_t slash = path.rfind('/');
    if (object.name() != path.substr(slash == std::string_view::npos ? 0 : slash + 1)) return false;
    const SceneObject* ancestor = object.parent();
    // Ancestors that do not match are passed over: Shop/Slot3/BuyButton also fits a BuyButton in
    // Slot3 in Panel in Shop. Taking the nearest match leaves the most ancestors for the names
    // still to come.
    while (slash != std::string_view::npos) {
        path = path.substr(0, slash);
        slash = path.rfind('/');
        const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
        while (ancestor && ancestor->name() != name) ancestor = ancestor->parent();
        if (!ancestor) return false;
        // One ancestor cannot stand for two names.
        ancestor = ancestor->parent();
    }
    return true;
}

Button* FindShownButton(Engine& engine, std::string_view name) {
    auto accept = [&](Button& b) { return b.interactable() && MatchesNamePath(b.sceneObject(), name); };
    UiSystem* ui = engine.Find<UiSystem>();
    if (!ui) return FindInScenes<Button>(engine, accept);
    // The interface lists every enabled button; of those that match, the first in tree order wins.
    Button* first = nullptr;
    // The list is in the order of registration, so the first match found need not be the first in
    // the tree.
    for (Button* candidate : ui->buttons())
        if (candidate->isActiveAndEnabled() && accept(*candidate) &&
            (!first || WalkedBefore(engine, *candidate, *first)))
            first = candidate;
    return first;
}

std::optional<ButtonSpot> FindButton(Engine& engine, std::string_view name) {
    Button* b = FindShownButton(engine, name);
    if (!b) return std::nullopt;
    return ButtonSpot{b, CentreOf(engine, *b)};
}

std::optional<JoystickSpot> FindJoystick(Engine& engine) {
    Joystick* j = FindInScenes<Joystick>(engine, [](Joystick&) { return true; });
    if (!j) return std::nullopt;
    // Braces evaluate from left to right, so the radius is read after CentreOf has refreshed the
    // layout.
    return JoystickSpot{j, CentreOf(engine, *j), j->screenRadius()};
}

std::optional<glm::vec2> UiInputTargets::ButtonCentre(std::string_view name) {
    if (auto spot = FindButton(engine_, name)) return spot->centre;
    return std::nullopt;
}

std::optional<InputTargets::JoystickArea> UiInputTargets::Joystick() {
    if (auto spot = FindJoystick(engine_)) return JoystickArea{spot->centre, spot->radius};
    return std::nullopt;
}

}  // namespace engine
