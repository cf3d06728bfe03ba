#include "engine/gui/gui_pass.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void GuiPass::Add(Component& drawer) {
    auto* gui = dynamic_cast<IGuiDrawer*>(&drawer);
    if (!gui) return;
    if (std::none_of(drawers_.begin(), drawers_.end(), [&](const Drawer& d) { return d.component == &drawer; }))
        drawers_.push_back({Ref<Component>(drawer), gui});
}

void GuiPass::Collect(const SceneObject& object) {
    for (const auto& c : object.components()) Add(*c);
    for (const auto& child : object.children()) Collect(*child);
}

void GuiPass::SceneStarted(Engine&, Scene& scene) {
    std::erase_if(drawers_, [](const Drawer& d) { return d.component == nullptr; });
    for (const auto& root : scene.roots()) Collect(*root);
}

void GuiPass::Render(Engine& engine) {
    auto shown = [](const Drawer& d) { return d.component && d.component->isActiveAndEnabled(); };
    passRan_ = std::any_of(drawers_.begin(), drawers_.end(), shown);
    if (!passRan_) return;
    gui_->BeginPass(engine);
    for (size_t i = 0; i < drawers_.size(); ++i) {
        const Drawer d = drawers_[i];
        if (!shown(d)) continue;
        engine.Guard(*d.component, "OnGui", [&] { d.gui->OnGui(*gui_); });
    }
    gui_->EndPass();
}

}  // namespace engine
