#include "engine/gui/gui_pass.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void GuiPass::Add(Component& drawer) {
    if (!dynamic_cast<IGuiDrawer*>(&drawer)) return;
    if (std::find(drawers_.begin(), drawers_.end(), Ref<Component>(drawer)) == drawers_.end())
        drawers_.emplace_back(drawer);
}

void GuiPass::Collect(const SceneObject& object) {
    for (const auto& c : object.components()) Add(*c);
    for (const auto& child : object.children()) Collect(*child);
}

void GuiPass::SceneStarted(Engine&, Scene& scene) {
    std::erase_if(drawers_, [](const Ref<Component>& d) { return d == nullptr; });
    for (const auto& root : scene.roots()) Collect(*root);
}

void GuiPass::Render(Engine& engine) {
    gui_->BeginPass(engine);
    for (size_t i = 0; i < drawers_.size(); ++i) {
        Component* c = drawers_[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        engine.Guard(*c, "OnGui", [&] { dynamic_cast<IGuiDrawer&>(*c).OnGui(*gui_); });
    }
    gui_->EndPass();
}

}  // namespace engine
