#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

bool DrawnBefore(const Canvas* a, const Canvas* b) {
    if (a->coversScreen() != b->coversScreen()) return !a->coversScreen();
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->creationOrder() < b->creationOrder();
}

bool IsNested(const Canvas& canvas) {
    const SceneObject* parent = canvas.sceneObject().parent();
    return parent && parent->GetComponentInParent<Canvas>();
}

}  // namespace

UiSystem& AddScreenInterface(Engine& engine) {
    UiSystem& ui = engine.Add(std::make_unique<UiSystem>(engine));
    engine.Add(std::make_unique<InputDispatcher>(engine, ui));
    engine.Add<InputTargets>(std::make_unique<UiInputTargets>(engine));
    return ui;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(ordered_, &canvas);
}

void UiSystem::OrderCanvases() {
    ordered_.clear();
    for (Canvas* c : canvases_)
        if (!IsNested(*c)) ordered_.push_back(c);
    // Insertion sort: stable and allocation-free for the handful of canvases a screen has.
    for (size_t i = 1; i < ordered_.size(); ++i)
        for (size_t j = i; j > 0 && DrawnBefore(ordered_[j], ordered_[j - 1]); --j)
            std::swap(ordered_[j], ordered_[j - 1]);
}

template <class Visit>
void UiSystem::VisitAndDescend(SceneObject& object, const Rect& rect, bool layout, Visit& visit) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) visit(*g);
    for (const auto& child : object.children()) Walk(*child, rect, layout, visit);
}

template <class Visit>
void UiSystem::Walk(SceneObject& object, const Rect& parentRect, bool layout, Visit& visit) {
    if (!object.activeInHierarchy()) return;
    Rect rect{};
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        if (layout) rt->Layout(parentRect);
        rect = rt->rect();
    }
    VisitAndDescend(object, rect, layout, visit);
}

template <class Visit>
void UiSystem::WalkCanvas(Canvas& canvas, bool layout, Visit& visit) {
    SceneObject& root = canvas.sceneObject();
    if (!root.activeInHierarchy()) return;
    const glm::vec2 screen = engine_.input().screenSize();
    Rect rect{{0, 0}, screen};
    if (RectTransform* rt = root.GetComponent<RectTransform>()) {
        if (layout) {
            if (canvas.coversScreen()) {
                const CanvasScaler* scaler = root.GetComponent<CanvasScaler>();
                rt->LayoutOverScreen(screen, scaler ? scaler->ScaleFactor(screen) : 1);
            } else {
                rt->LayoutAsRoot();
            }
        }
        rect = rt->rect();
    }
    VisitAndDescend(root, rect, layout, visit);
}

void UiSystem::UpdateLayout() {
    OrderCanvases();
    auto nothing = [](Graphic&) {};
    for (Canvas* c : ordered_) WalkCanvas(*c, true, nothing);
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    list.Clear();
    OrderCanvases();
    UiGeometry geometry(list, resources_);
    for (Canvas* canvas : ordered_) {
        int32_t space = kScreenSpace;
        glm::mat4 toCanvas{1};
        if (!canvas->coversScreen()) {
            space = static_cast<int32_t>(list.worldMatrices.size());
            list.worldMatrices.push_back(canvas->transform().localToWorld());
            toCanvas = glm::inverse(list.worldMatrices.back());
        }
        auto draw = [&](Graphic& g) {
            const glm::mat4& world = g.transform().localToWorld();
            geometry.SetPlacement(space == kScreenSpace ? world : toCanvas * world, space);
            engine_.Guard(g, "BuildGeometry", [&] { g.BuildGeometry(geometry); });
        };
        WalkCanvas(*canvas, true, draw);
    }
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    Graphic* hit = nullptr;
    auto test = [&](Graphic& g) {
        if (!g.raycastTarget) return;
        if (const RectTransform* rt = g.rectTransform(); rt && rt->ContainsWorldPoint(screenPoint)) hit = &g;
    };
    for (Canvas* c : ordered_)
        if (c->coversScreen()) WalkCanvas(*c, false, test);
    return hit;
}

}  // namespace engine
