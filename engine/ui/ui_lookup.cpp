#include "engine/ui/ui_lookup.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

template <class T, class Accept>
T* FindFirst(const SceneObject& object, Accept& accept) {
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

// Only the found element's own chain is laid out: its centre depends on nothing else.
glm::vec2 CentreOf(Engine& engine, const Component& c) {
    if (UiSystem* ui = engine.Find<UiSystem>()) ui->LayoutTowards(c.sceneObject());
    const auto* rt = c.sceneObject().GetComponent<RectTransform>();
    return rt ? glm::vec2(rt->worldCenter()) : glm::vec2(c.transform().position());
}

}  // namespace

bool MatchesNamePath(const SceneObject& object, std::string_view path) {
    size_t slash = path.rfind('/');
    if (object.name() != path.substr(slash == std::string_view::npos ? 0 : slash + 1)) return false;
    const SceneObject* ancestor = object.parent();
    while (slash != std::string_view::npos) {
        path = path.substr(0, slash);
        slash = path.rfind('/');
        const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
        while (ancestor && ancestor->name() != name) ancestor = ancestor->parent();
        if (!ancestor) return false;
        ancestor = ancestor->parent();
    }
    return true;
}

std::optional<ButtonSpot> FindButton(Engine& engine, std::string_view name) {
    auto accept = [&](Button& b) { return b.interactable() && MatchesNamePath(b.sceneObject(), name); };
    UiSystem* ui = engine.Find<UiSystem>();
    Button* b = nullptr;
    int matches = 0;
    if (ui) {
        for (Button* candidate : ui->buttons())
            if (candidate->isActiveAndEnabled() && accept(*candidate)) {
                b = candidate;
                ++matches;
            }
    }
    // Without the interface's list, or when several match, the first in the scenes' tree order wins.
    if (!ui || matches > 1) b = FindInScenes<Button>(engine, accept);
    if (!b) return std::nullopt;
    return ButtonSpot{b, CentreOf(engine, *b)};
}

std::optional<JoystickSpot> FindJoystick(Engine& engine) {
    Joystick* j = FindInScenes<Joystick>(engine, [](Joystick&) { return true; });
    if (!j) return std::nullopt;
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
