/*
 * Keeps a flat, depth-first copy of each outermost canvas's object tree and walks it to lay out,
 * draw and hit-test the interface. OrderCanvases has to run before the copies are used: through
 * Refresh it rereads the subtrees that changed, reuses the rest, and leaves the trees in draw
 * order. UpdateLayout lays out what is stale, BuildDrawList does so in the same walk that draws,
 * and Raycast tests the rectangles as they stand. Parents, subtree ends and stale marks are
 * positions in a tree's node list.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

// The slot fills the upper 32 bits and the generation the lower, so slot 3 with generation 2 gives
// 0x300000002.
uint64_t IdentityOf(const Object& o) {
    return uint64_t(o.slotIndex()) << 32 | o.slotGeneration();
}

// World canvases sort first because the draw list promises their commands before the screen's.
// After that a lower sort order, then a lower creation order, lies further back.
bool DrawnBefore(const Canvas* a, const Canvas* b) {
    if (a->coversScreen() != b->coversScreen()) return !a->coversScreen();
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->creationOrder() < b->creationOrder();
}

// Insertion sort: stable and allocation-free for the handful of canvases a screen has.
template <class T, class CanvasOf>
void InsertionSort(std::vector<T>& list, CanvasOf canvasOf) {
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && DrawnBefore(canvasOf(list[j]), canvasOf(list[j - 1])); --j)
            std::swap(list[j], list[j - 1]);
}

void SortByDrawOrder(std::vector<Canvas*>& canvases) {
    InsertionSort(canvases, [](const Canvas* c) { return c; });
}

}  // namespace

UiSystem& AddScreenInterface(Engine& engine) {
    // Comes first because the dispatcher is given a reference to it.
    UiSystem& ui = engine.Add(std::make_unique<UiSystem>(engine));
    engine.Add(std::make_unique<InputDispatcher>(engine, ui));
    engine.Add<InputTargets>(std::make_unique<UiInputTargets>(engine));
    return ui;
}

void UiSystem::Add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
        canvas.ui_ = this;
        canvasesChanged_ = true;
    }
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    if (canvas.ui_ == this) canvas.ui_ = nullptr;
    // Every use of the trees reads them again in draw order first (the canvases changed), so the last one
    // may take the removed one's place: a scene torn down moves no tree more than once.
    const auto tree =
        std::find_if(trees_.begin(), trees_.end(), [&](const Tree& t) { return t.canvas == &canvas; });
    if (tree != trees_.end()) {
        // Moving the last tree onto itself could empty its vectors, so it is just popped.
        if (tree != trees_.end() - 1) *tree = std::move(trees_.back());
        trees_.pop_back();
    }
    canvasesChanged_ = true;
}

void UiSystem::Add(Button& button) {
    if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end()) buttons_.push_back(&button);
}

void UiSystem::Remove(Button& button) {
    std::erase(buttons_, &button);
}

UiSystem::Role UiSystem::RoleOf(const Component& c) {
    auto cast = [&] {
        return dynamic_cast<const Graphic*>(&c)         ? Role::Graphic
               : dynamic_cast<const RectTransform*>(&c) ? Role::Rect
               : dynamic_cast<const Canvas*>(&c)        ? Role::Canvas
                                                        : Role::Other;
    };
    // Every component of one registered type has the same role; an unregistered type is cast each time.
    const TypeInfo* type = c.typeInfo();
    return type ? roles_.Get(*type, cast) : cast();
}

// Appends the object and then its descendants, depth first. `was` is the object's index in `old`
// and has no meaning when `old` is null.
void UiSystem::ReadTree(Tree& tree, SceneObject& object, int32_t parent, const Tree* old, uint32_t was) {
    const auto index = static_cast<int32_t>(tree.nodes.size());
    // The end is not known until the descendants are in, so it starts as 0 and is set last.
    Node node{&object,
              nullptr,
              &object.transform(),
              parent,
              0,
              static_cast<uint32_t>(tree.graphics.size()),
              0,
              IdentityOf(object)};
    for (const auto& c : object.components()) {
        if (c->destroyPending()) continue;
        // The role was found by a cast of this very type, so the static casts are sound.
        const Role role = RoleOf(*c);
        if (role == Role::Graphic) {
            tree.graphics.push_back(static_cast<Graphic*>(c.get()));
            ++node.graphicCount;
        } else if (role == Role::Rect && !node.rect) {
            // The index passed on must be the node's place in the tree, since LayOutStaleNodes
            // uses the canvas's stale marks as indices into the nodes.
            node.rect = static_cast<RectTransform*>(c.get());
            node.rect->JoinLayout(*tree.canvas, static_cast<uint32_t>(index));
        }
    }
    tree.nodes.push_back(node);
    uint32_t next = was + 1;
    for (const auto& child : object.children()) {
        if (child->destroyed()) continue;
        // A known child that has not changed since the old read is copied; a changed one is reread
        // with its old nodes as a guide, and a new one without.
        const std::optional<uint32_t> had = old ? FindChild(*old, was, next, *child) : std::nullopt;
        if (had && child->treeVersion() <= old->readAt)
            CopySubtree(tree, *old, *had, index);
        else
            ReadTree(tree, *child, index, had ? old : nullptr, had.value_or(0));
    }
    // Written through the index, as `node` was copied into the list. With A holding B, and C after
    // A, under one root, the nodes are root, A, B, C with ends 4, 3, 3, 4.
    tree.nodes[size_t(index)].end = static_cast<uint32_t>(tree.nodes.size());
}

std::optional<uint32_t> UiSystem::FindChild(const Tree& old, uint32_t was, uint32_t& next,
                                            const SceneObject& object) {
    const uint64_t id = IdentityOf(object);
    // Steps from sibling to sibling through their ends. A child whose old place lies before `next`
    // is missed and read afresh, which costs time but gives the same nodes.
    for (uint32_t k = next; k < old.nodes[was].end; k = old.nodes[k].end)
        if (old.nodes[k].id == id) {
            next = old.nodes[k].end;
            return k;
        }
    return std::nullopt;
}

void UiSystem::CopySubtree(Tree& tree, const Tree& old, uint32_t from, int32_t parent) {
    const uint32_t end = old.nodes[from].end;
    const auto at = static_cast<uint32_t>(tree.nodes.size());
    const uint32_t firstGraphic = old.nodes[from].firstGraphic;
    // Graphics are stored in the same depth-first order, so the subtree's own run ends where the
    // node after it begins.
    const uint32_t graphicsEnd =
        end < old.nodes.size() ? old.nodes[end].firstGraphic : static_cast<uint32_t>(old.graphics.size());
    const auto graphicsAt = static_cast<uint32_t>(tree.graphics.size());
    tree.graphics.insert(tree.graphics.end(), old.graphics.begin() + firstGraphic,
                         old.graphics.begin() + graphicsEnd);
    if (at == from && graphicsAt == firstGraphic && parent == old.nodes[from].parent) {
        // Nothing before it changed, as when a tree grows or shrinks at its end: its nodes read as they were.
        tree.nodes.insert(tree.nodes.end(), old.nodes.begin() + from, old.nodes.begin() + end);
        return;
    }
    // Shift the indices to the new place: copied from 5 to 7, a child with parent 5 and end 9 gets
    // parent 7 and end 11. The top node takes the parent given instead.
    for (uint32_t k = from; k < end; ++k) {
        Node node = old.nodes[k];
        node.parent = k == from ? parent : node.parent - int32_t(from) + int32_t(at);
        node.end = node.end - from + at;
        node.firstGraphic = node.firstGraphic - firstGraphic + graphicsAt;
        if (node.rect && at != from) node.rect->JoinLayout(*tree.canvas, k - from + at);
        tree.nodes.push_back(node);
    }
}

// An outer canvas's tree already takes in the objects below it, so a canvas under another gets no
// tree of its own.
bool UiSystem::IsNested(const Canvas& canvas) {
    for (const SceneObject* o = canvas.sceneObject().parent(); o; o = o->parent())
        for (const auto& c : o->components())
            if (!c->destroyPending() && RoleOf(*c) == Role::Canvas) return true;
    return false;
}

bool UiSystem::Refresh() {
    if (!canvasesChanged_ && readVersion_ == engine_.hierarchyVersion()) return false;
    canvasesChanged_ = false;
    readVersion_ = engine_.hierarchyVersion();
    // The old trees serve as the source for reuse and must last until the loop is done.
    std::swap(trees_, previous_);
    trees_.clear();
    // Read in draw order, the trees need no sorting afterwards; the pointers are cheap to move, and after the
    // first time they are mostly in order already.
    SortByDrawOrder(canvases_);
    for (Canvas* c : canvases_) {
        if (IsNested(*c)) continue;
        const auto kept =
            std::find_if(previous_.begin(), previous_.end(), [&](const Tree& t) { return t.canvas == c; });
        // An unchanged tree moves over whole, with the record of the screen size it was laid out
        // for.
        if (kept != previous_.end() && c->sceneObject().treeVersion() <= kept->readAt) {
            kept->readAt = readVersion_;
            trees_.push_back(std::move(*kept));
            continue;
        }
        CanvasScaler* scaler = c->sceneObject().GetComponent<CanvasScaler>();
        if (scaler) scaler->canvas_ = c;
        Tree& tree = trees_.emplace_back();
        tree.canvas = c;
        tree.scaler = scaler;
        tree.readAt = readVersion_;
        const Tree* old = kept != previous_.end() && !kept->nodes.empty() ? &*kept : nullptr;
        if (old) {
            // A tree read again is mostly the same size: room for it at once spares the growing.
            tree.nodes.reserve(old->nodes.size() + 1);
            tree.graphics.reserve(old->graphics.size() + 1);
        }
        // A parent of -1 marks the canvas's own node; the layout code tests for it.
        ReadTree(tree, c->sceneObject(), -1, old, 0);
    }
    previous_.clear();
    return true;
}

bool UiSystem::OrderCanvases() {
    const bool read = Refresh();
    // Refresh sorts the canvases before it reads them, so a separate sort is due when the order
    // went stale but nothing was read.
    if (orderStale_ && !read) SortCanvases();
    orderStale_ = false;
    return read;
}

void UiSystem::SortCanvases() {
    InsertionSort(trees_, [](const Tree& t) { return t.canvas; });
}

template <class Visit>
void UiSystem::WalkCanvas(const Tree& tree, bool layout, Visit& visit) {
    if (tree.nodes.empty() || !tree.nodes[0].object->activeInHierarchy()) return;
    WalkNodes(tree, 0, Rect{}, layout, visit);
}

template <class Visit>
void UiSystem::WalkNodes(const Tree& tree, uint32_t from, const Rect& parentRect, bool layout, Visit& visit) {
    const std::vector<Node>& nodes = tree.nodes;
    // Scratch space indexed like the nodes. Parents come before their children and an inactive
    // node is skipped with its subtree, so a parent's entry is written before it is read.
    rects_.resize(nodes.size());
    const glm::vec2 screen = engine_.input().screenSize();
    for (uint32_t i = from, end = nodes[from].end; i < end;) {
        const Node& node = nodes[i];
        if (!node.object->activeInHierarchy()) {
            i = node.end;
            continue;
        }
        // The parent of the walk's first node lies outside the walk, so its rectangle comes from
        // the caller.
        const Rect& within = i == from ? parentRect : rects_[size_t(node.parent)];
        rects_[i] = layout ? LayOutNode(tree, node, within, screen) : LaidOutRect(node, screen);
        for (uint32_t g = 0; g < node.graphicCount; ++g)
            if (Graphic* graphic = tree.graphics[node.firstGraphic + g]; graphic->isActiveAndEnabled())
                visit(*graphic);
        ++i;
    }
}

Rect UiSystem::LaidOutRect(const Node& node, glm::vec2 screen) const {
    return node.rect ? node.rect->rect() : node.parent < 0 ? Rect{{0, 0}, screen} : Rect{};
}

void UiSystem::LayOutStaleNodes(const Tree& tree) {
    const std::vector<Node>& nodes = tree.nodes;
    const glm::vec2 screen = engine_.input().screenSize();
    auto nothing = [](Graphic&) {};
    const std::vector<uint32_t>& stale = tree.canvas->staleNodes();
    // Counted by index with the size read anew, because laying out may add marks to this list.
    for (size_t k = 0; k < stale.size(); ++k) {
        const uint32_t from = stale[k];
        // An element that left the tree since it was marked lays out nothing; its old place is harmless.
        if (from >= nodes.size()) continue;
        const Node& node = nodes[from];
        // A mark on the canvas's own node covers the rest, so one full walk ends the job.
        if (node.parent < 0) {
            WalkCanvas(tree, true, nothing);
            return;
        }
        if (node.object->activeInHierarchy())
            WalkNodes(tree, from, LaidOutRect(nodes[size_t(node.parent)], screen), true, nothing);
    }
}

bool UiSystem::Stale(const Tree& tree) const {
    return tree.canvas->layoutStale() || tree.laidOutFor != engine_.input().screenSize();
}

template <class Visit>
void UiSystem::WalkCanvasLayingOutIfStale(Tree& tree, bool visitAny, Visit& visit) {
    const bool stale = Stale(tree);
    if (!stale && !visitAny) return;
    // Laying out the marked nodes alone is enough when no graphic has to be visited, the canvas is
    // not stale as a whole and the screen size is the same.
    if (!visitAny && !tree.canvas->wholeLayoutStale() && tree.laidOutFor == engine_.input().screenSize())
        LayOutStaleNodes(tree);
    else
        WalkCanvas(tree, stale, visit);
    if (!stale) return;
    // After the walk: the layout's own moves of the canvas's Transform tell the canvas too.
    tree.canvas->LayoutDone();
    tree.laidOutFor = engine_.input().screenSize();
}

Rect UiSystem::LayOutNode(const Tree& tree, const Node& node, const Rect& parentRect, glm::vec2 screen) {
    // The canvas's own node has no parent rectangle: it takes the screen, scaled by the scaler or
    // by 1, or is laid out as a root in the world.
    if (node.parent < 0) {
        if (!node.rect) return {{0, 0}, screen};
        if (tree.canvas->coversScreen())
            node.rect->LayoutOverScreen(screen, tree.scaler ? tree.scaler->ScaleFactor(screen) : 1);
        else
            node.rect->LayoutAsRoot();
    } else if (!node.rect) {
        return {};
    } else if (!node.rect->LaidOutIn(parentRect, glm::vec2(node.transform->localPosition()))) {
        node.rect->Layout(parentRect);
    }
    return node.rect->rect();
}

void UiSystem::LayoutTowards(const SceneObject& object) {
    OrderCanvases();
    for (const Tree& tree : trees_) {
        const auto found = std::find_if(tree.nodes.begin(), tree.nodes.end(),
                                        [&](const Node& n) { return n.object == &object; });
        if (found == tree.nodes.end()) continue;
        if (!Stale(tree)) return;
        // Gathered from the object up to the canvas, then laid out in reverse, because an element
        // needs its parent's rectangle first. LayoutDone is not called, so the tree stays stale
        // and UpdateLayout still handles the rest.
        chain_.clear();
        for (auto i = static_cast<int32_t>(found - tree.nodes.begin()); i >= 0;
             i = tree.nodes[size_t(i)].parent)
            chain_.push_back(static_cast<uint32_t>(i));
        const glm::vec2 screen = engine_.input().screenSize();
        Rect rect{};
        for (auto i = chain_.rbegin(); i != chain_.rend(); ++i)
            rect = LayOutNode(tree, tree.nodes[*i], rect, screen);
        return;
    }
}

void UiSystem::UpdateLayout() {
    const glm::vec2 screen = engine_.input().screenSize();
    // OrderCanvases stands first so that the short circuit cannot skip it.
    if (!OrderCanvases() && !anyStale_ && screen == laidOutFor_) return;
    auto nothing = [](Graphic&) {};
    for (Tree& tree : trees_) WalkCanvasLayingOutIfStale(tree, false, nothing);
    // The walk's own marks are dropped with each canvas's LayoutDone, so none is left stale.
    anyStale_ = false;
    laidOutFor_ = screen;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    list.Clear();
    OrderCanvases();
    UiGeometry geometry(list, resources_);
    for (Tree& tree : trees_) {
        Canvas* canvas = tree.canvas;
        int32_t space = kScreenSpace;
        glm::mat4 toCanvas{1};
        if (!canvas->coversScreen()) {
            // The index of the matrix pushed next; a command's `space` finds it again in
            // worldMatrices.
            space = static_cast<int32_t>(list.worldMatrices.size());
            list.worldMatrices.push_back(canvas->transform().localToWorld());
            toCanvas = glm::inverse(list.worldMatrices.back());
        }
        auto draw = [&](Graphic& g) {
            const glm::mat4& world = g.transform().localToWorld();
            // World canvases store points on their own plane, so the canvas's matrix is taken out:
            // an element at x = 130 on an unrotated, unscaled canvas at x = 100 is placed at 30.
            // The walk has laid the element out before its matrix is read.
            geometry.SetPlacement(space == kScreenSpace ? world : toCanvas * world, space);
            engine_.Guard(g, "BuildGeometry", [&] { g.BuildGeometry(geometry); });
        };
        // The list was cleared, so the active graphics are visited even when the layout is fresh.
        WalkCanvasLayingOutIfStale(tree, true, draw);
    }
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    OrderCanvases();
    Graphic* hit = nullptr;
    // The walk runs back to front, so a later hit replaces an earlier one and the topmost graphic
    // remains.
    auto test = [&](Graphic& g) {
        if (!g.raycastTarget) return;
        if (const RectTransform* rt = g.rectTransform(); rt && rt->ContainsWorldPoint(screenPoint)) hit = &g;
    };
    // The point is in screen pixels, so world canvases are left out.
    for (const Tree& tree : trees_)
        if (tree.canvas->coversScreen()) WalkCanvas(tree, false, test);
    return hit;
}

}  // namespace engine
