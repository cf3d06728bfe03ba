#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/type_table.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_resources.h"

namespace engine {

class Button;
class Canvas;
class CanvasScaler;
class Component;
class Engine;
class RectTransform;
class Graphic;
class SceneObject;
class Transform;

// The screen interface of one engine: its enabled canvases, their layout (right after input, and again when
// the draw list is built, of the canvases whose layout went stale since), their draw list and hit tests.
// Install with AddScreenInterface before scenes start, so canvases find it when they are enabled.
//
// Each canvas's tree is read once into a flat list (objects, their RectTransform and graphics), so steady
// frames neither search components nor cast. After the engine's hierarchy changed, a tree whose canvas
// object's tree version shows no change below it is kept, laid out as it was; only the others are read again.
// A frame in which no canvas was told its layout went stale, nor the screen, the hierarchy, the set of
// canvases or their order changed, costs a few comparisons.
class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    UiResources& resources() { return resources_; }

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Enabled buttons, in the order they were enabled, so a lookup by name searches no trees.
    void Add(Button& button);
    void Remove(Button& button);
    const std::vector<Button*>& buttons() const { return buttons_; }
    // Told by canvases: one's layout went stale; one's sort order or mode changed.
    void LayoutStale() { anyStale_ = true; }
    void OrderChanged() { orderStale_ = true; }

    void AfterInput(Engine&) override { UpdateLayout(); }

    // Lays out every canvas for the current screen size.
    void UpdateLayout();
    // Lays out only `object` and its ancestors in its canvas's tree, so its rectangle reads right now.
    void LayoutTowards(const SceneObject& object);
    // Lays out and writes this frame's triangles: world canvases, then screen canvases, back to front.
    void BuildDrawList(UiDrawList& list);
    // The top-most enabled raycast target under a screen point on a screen canvas, as of the last layout.
    Graphic* Raycast(glm::vec2 screenPoint);

private:
    // One object of a canvas's tree, in depth-first order.
    struct Node {
        SceneObject* object;
        RectTransform* rect;  // nullptr: its children are laid out in an empty rectangle
        Transform* transform;
        int32_t parent;  // index of the parent node; -1 for the canvas's own object
        uint32_t end;    // one past this node's last descendant
        uint32_t firstGraphic, graphicCount;
        uint64_t id;  // the object's identity, unique among live and past objects
    };
    struct Tree {
        Canvas* canvas;
        const CanvasScaler* scaler;
        std::vector<Node> nodes;
        std::vector<Graphic*> graphics;  // by Node::firstGraphic
        uint64_t readAt = 0;             // the engine's hierarchy version it was read at
        // The screen size it was last laid out for; a tree read anew has not been laid out. Changes of its
        // canvas's mode or scaler mark the canvas stale.
        glm::vec2 laidOutFor{-1};
    };

    enum class Role : uint8_t { Other, Graphic, Rect, Canvas };
    // What a component is to the layout, cast once per registered type rather than once per read.
    Role RoleOf(const Component& component);
    // Reads the canvases' trees again (sorted) when the hierarchy or the set of canvases changed; true then.
    bool Refresh();
    // Reads `object` and what is below it into `tree`. When `old` is the tree read before and `was` the node
    // the same object had there, the children whose tree versions show no change since are copied from it.
    void ReadTree(Tree& tree, SceneObject& object, int32_t parent, const Tree* old, uint32_t was);
    // The node among the children of `was` in `old`, from `next` on, that holds `object`; moves `next` past
    // it. Children keep their order, so one pass over the old ones finds them all.
    static std::optional<uint32_t> FindChild(const Tree& old, uint32_t was, uint32_t& next,
                                             const SceneObject& object);
    // Appends the subtree of `old` at node `from` under `parent`, as it was read.
    void CopySubtree(Tree& tree, const Tree& old, uint32_t from, int32_t parent);
    bool IsNested(const Canvas& canvas);
    // Lays out (when asked) and calls `visit` for each active, enabled graphic of a canvas, in tree order.
    template <class Visit>
    void WalkCanvas(const Tree& tree, bool layout, Visit& visit);
    // The same for the active nodes from `from` to the end of its subtree, `from` within `parentRect`.
    template <class Visit>
    void WalkNodes(const Tree& tree, uint32_t from, const Rect& parentRect, bool layout, Visit& visit);
    // Lays out a tree whose canvas was told its layout went stale, or whose screen changed, visiting its
    // graphics then; a settled tree is walked only when its graphics are wanted (`visitAny`). When only some
    // elements were marked and no graphics are wanted, only they and what is below them are laid out.
    template <class Visit>
    void WalkCanvasLayingOutIfStale(Tree& tree, bool visitAny, Visit& visit);
    void LayOutStaleNodes(const Tree& tree);
    // The rectangle the children of an already laid out node are laid out in.
    Rect LaidOutRect(const Node& node, glm::vec2 screen) const;
    bool Stale(const Tree& tree) const;
    // Lays out one node in its parent's rectangle (the screen for the canvas's own object); gives its own.
    Rect LayOutNode(const Tree& tree, const Node& node, const Rect& parentRect, glm::vec2 screen);
    // Reads the trees again if needed and sorts them if their canvases' order changed; true if read again.
    bool OrderCanvases();
    void SortCanvases();

    Engine& engine_;
    UiResources resources_;
    std::vector<Canvas*> canvases_;  // enabled; sorted in draw order when the trees are read
    std::vector<Button*> buttons_;
    std::vector<Tree> trees_;      // root canvases in draw order
    std::vector<Tree> previous_;   // the trees before a refresh, to keep those that did not change
    std::vector<Rect> rects_;      // per node of the tree being walked
    std::vector<uint32_t> chain_;  // node indices from an object up to its canvas, for LayoutTowards
    uint64_t readVersion_ = 0;     // the engine's hierarchy version the trees were read at
    TypeTable<Role> roles_;        // by the component's registered type
    bool canvasesChanged_ = true;
    bool anyStale_ = true;      // some canvas was marked stale since the last full layout pass
    bool orderStale_ = false;   // some canvas's sort order or mode changed since the last sort
    glm::vec2 laidOutFor_{-1};  // the screen size of the last full layout pass
};

// Adds the screen interface and then its input dispatcher (so layout comes before dispatch) to an engine,
// with the button and joystick lookups the input injector aims at.
UiSystem& AddScreenInterface(Engine& engine);

}  // namespace engine
