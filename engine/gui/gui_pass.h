#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/gui/gui.h"

namespace engine {

class Component;

// Implemented (next to engine::Component) by components that draw in the GUI pass; they join it with
// Join<GuiPass> in OnEnable and leave with Leave<GuiPass> in OnDisable.
class IGuiDrawer {
public:
    virtual ~IGuiDrawer() = default;
    virtual void OnGui(Gui& gui) = 0;
};

// Runs one GUI pass per frame at render time: every drawer that has joined draws into the GUI, in the order
// they joined, each inside its failure boundary. A frame with no drawer runs no pass at all.
class GuiPass : public System {
public:
    explicit GuiPass(std::unique_ptr<Gui> gui) : gui_(std::move(gui)) {}

    Gui& gui() { return *gui_; }
    // A component that is no IGuiDrawer is ignored.
    void Add(Component& drawer);
    void Remove(Component& drawer);
    // Whether the last Render ran a pass (what the GUI drew is this frame's) or skipped it.
    bool passRan() const { return passRan_; }

    void Render(Engine& engine) override;

private:
    struct Drawer {
        Component* component;
        IGuiDrawer* gui;  // the same object
    };
    std::unique_ptr<Gui> gui_;
    std::vector<Drawer> drawers_;
    bool passRan_ = false;
};

}  // namespace engine
