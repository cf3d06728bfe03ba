#include "engine/gui/gui_pass.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void GuiPass::Add(Component& drawer) {
    auto* gui = dynamic_cast<IGuiDrawer*>(&drawer);
    if (!gui) return;
    if (std::none_of(drawers_.begin(), drawers_.end(), [&](const Drawer& d) { return d.component == &drawer; }))
        drawers_.push_back({&drawer, gui});
}

void GuiPass::Remove(Component& drawer) {
    std::erase_if(drawers_, [&](const Drawer& d) { return d.component == &drawer; });
}

void GuiPass::Render(Engine& engine) {
    passRan_ = !drawers_.empty();
    if (!passRan_) return;
    gui_->BeginPass(engine);
    // A drawer may close itself (and leave) while it draws: walk by index over a copy of each entry.
    for (size_t i = 0; i < drawers_.size(); ++i) {
        const Drawer d = drawers_[i];
        if (!d.component->isActiveAndEnabled()) continue;
        engine.Guard(*d.component, "OnGui", [&] { d.gui->OnGui(*gui_); });
    }
    gui_->EndPass();
}

}  // namespace engine
