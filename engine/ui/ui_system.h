#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/system.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_resources.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class SceneObject;

// The screen interface of one engine: its enabled canvases, their layout (every frame right after input,
// and again when the draw list is built), their draw list and hit tests. Install with AddScreenInterface
// before scenes start, so canvases find it when they are enabled.
class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    UiResources& resources() { return resources_; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    void AfterInput(Engine&) override { UpdateLayout(); }

    // Lays out every canvas for the current screen size.
    void UpdateLayout();
    // Lays out and writes this frame's triangles: world canvases, then screen canvases, back to front.
    void BuildDrawList(UiDrawList& list);
    // The top-most enabled raycast target under a screen point on a screen canvas, as of the last layout.
    Graphic* Raycast(glm::vec2 screenPoint);

private:
    // Calls `visit` for each enabled graphic of the object, then walks its children in `rect`.
    template <class Visit>
    void VisitAndDescend(SceneObject& object, const Rect& rect, bool layout, Visit& visit);
    template <class Visit>
    void Walk(SceneObject& object, const Rect& parentRect, bool layout, Visit& visit);
    template <class Visit>
    void WalkCanvas(Canvas& canvas, bool layout, Visit& visit);
    void OrderCanvases();

    Engine& engine_;
    UiResources resources_;
    std::vector<Canvas*> canvases_;  // enabled, in the order they were enabled
    std::vector<Canvas*> ordered_;   // root canvases in draw order
};

// Adds the screen interface and then its input dispatcher (so layout comes before dispatch) to an engine,
// with the button and joystick lookups the input injector aims at.
UiSystem& AddScreenInterface(Engine& engine);

}  // namespace engine
