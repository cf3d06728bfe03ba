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
// the GUI, each inside its failure boundary. Drawers are found when a scene starts; one created later
// joins through Add.
class GuiPass : public System {
public:
    explicit GuiPass(std::unique_ptr<Gui> gui) : gui_(std::move(gui)) {}

    Gui& gui() { return *gui_; }
    void Add(Component& drawer);

    void SceneStarted(Engine& engine, Scene& scene) override;
    void Render(Engine& engine) override;

private:
    void Collect(const SceneObject& object);

    std::unique_ptr<Gui> gui_;
    std::vector<Ref<Component>> drawers_;
};

}  // namespace engine
