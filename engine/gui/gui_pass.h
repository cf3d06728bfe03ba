#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/gui/gui.h"

namespace engine {

class Component;
class SceneObject;

// Implemented (next to engine::Component) by components that draw in the GUI pass.
class IGuiDrawer {
public:
    virtual ~IGuiDrawer() = default;
    virtual void OnGui(Gui& gui) = 0;
};

// Runs one GUI pass per frame at render time: every active, enabled drawer in hierarchy order draws into
// the GUI, each inside its failure boundary. A frame with no such drawer runs no pass at all. Drawers are
// found when a scene starts; one created later joins through Add.
class GuiPass : public System {
public:
    explicit GuiPass(std::unique_ptr<Gui> gui) : gui_(std::move(gui)) {}

    Gui& gui() { return *gui_; }
    void Add(Component& drawer);
    // Whether the last Render ran a pass (what the GUI drew is this frame's) or skipped it.
    bool passRan() const { return passRan_; }

    void SceneStarted(Engine& engine, Scene& scene) override;
    void Render(Engine& engine) override;

private:
    void Collect(const SceneObject& object);

    struct Drawer {
        Ref<Component> component;
        IGuiDrawer* gui;  // the same object, used only while the component is alive
    };
    std::unique_ptr<Gui> gui_;
    std::vector<Drawer> drawers_;
    bool passRan_ = false;
};

}  // namespace engine
