#include "game/autoplay/screen_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_lookup.h"

namespace Client::Autoplay {

engine::Button* ScreenButtons::Shown(engine::Engine& engine, std::string_view name) {
    if (readVersion_ != engine.hierarchyVersion()) Read(engine);
    for (const auto& ref : buttons_) {
        engine::Button* button = ref.get();
        if (button && button->sceneObject().activeInHierarchy() && button->isActiveAndEnabled() &&
            button->interactable() && engine::MatchesNamePath(button->sceneObject(), name))
            return button;
    }
    return nullptr;
}

void ScreenButtons::Read(engine::Engine& engine) {
    readVersion_ = engine.hierarchyVersion();
    buttons_.clear();
    const engine::TypeInfo& buttonType = engine::TypeRegistry::Of<engine::Button>();
    for (const engine::Scene* scene : {engine.activeScene(), &engine.persistentScene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) ReadTree(*root, buttonType);
    }
}

// Every button, inactive ones too (they may be shown later without a change to the hierarchy), in the
// order the engine's lookup visits them. The registered type rules most components out far more cheaply
// than a cast.
void ScreenButtons::ReadTree(const engine::SceneObject& object, const engine::TypeInfo& buttonType) {
    for (const auto& c : object.components()) {
        if (const engine::TypeInfo* type = c->typeInfo(); type && !type->IsA(buttonType)) continue;
        if (auto* button = dynamic_cast<engine::Button*>(c.get())) buttons_.emplace_back(button);
    }
    for (const auto& child : object.children()) ReadTree(*child, buttonType);
}

}  // namespace Client::Autoplay
