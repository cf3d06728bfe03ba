#include "engine/ui/input_dispatcher.h"

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InputDispatcher::SetEnabled(bool enabled) {
    if (!enabled && enabled_) Cancel();
    enabled_ = enabled;
}

void InputDispatcher::AfterInput(Engine& engine) {
    if (!enabled_) return;
    for (const InputEvent& e : engine.input().frameEvents()) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                Down(e.position);
                break;
            case InputEvent::Type::PointerMove:
                Move(e.position);
                break;
            case InputEvent::Type::PointerUp:
                Up(e.position);
                break;
            default:
                continue;
        }
        if (!enabled_) return;  // a handler switched the dispatcher off
    }
}

template <class Handler>
Component* InputDispatcher::FindHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

template <class Handler, class Call>
void InputDispatcher::Deliver(const Ref<Component>& target, const char* step, Call&& call) {
    Component* c = target.get();
    if (!c || !c->isActiveAndEnabled()) return;
    engine_.Guard(*c, step, [&] { call(*dynamic_cast<Handler*>(c)); });
}

PointerEvent InputDispatcher::Event(glm::vec2 position) const {
    return {position, delta_, pressPosition_};
}

void InputDispatcher::Down(glm::vec2 position) {
    if (down_) Cancel();
    down_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = position;
    delta_ = {0, 0};
    Graphic* hit = ui_.Raycast(position);
    SceneObject* object = hit ? &hit->sceneObject() : nullptr;
    pressTarget_ = FindHandler<IPointerDownHandler>(object);
    clickTarget_ = FindHandler<IPointerClickHandler>(object);
    dragTarget_ = FindHandler<IDragHandler>(object);
    const PointerEvent event = Event(position);
    Deliver<IPointerDownHandler>(pressTarget_, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void InputDispatcher::Move(glm::vec2 position) {
    if (!down_) return;
    delta_ = position - lastPosition_;
    lastPosition_ = position;
    if (!dragTarget_ || delta_ == glm::vec2(0)) return;
    const PointerEvent event = Event(position);
    if (!dragging_) {
        dragging_ = true;
        // A drag taken by another element than the pressed one ends the chance of a click.
        if (clickTarget_.get() != dragTarget_.get()) clickTarget_ = nullptr;
        Deliver<IDragHandler>(dragTarget_, "OnBeginDrag", [&](IDragHandler& h) { h.OnBeginDrag(event); });
    }
    Deliver<IDragHandler>(dragTarget_, "OnDrag", [&](IDragHandler& h) { h.OnDrag(event); });
}

void InputDispatcher::Up(glm::vec2 position) {
    if (!down_) return;
    if (position != lastPosition_) Move(position);
    Ref<Component> click = clickTarget_;
    EndPress(position);
    if (!click) return;
    Graphic* hit = ui_.Raycast(position);
    if (FindHandler<IPointerClickHandler>(hit ? &hit->sceneObject() : nullptr) != click.get()) return;
    const PointerEvent event = Event(position);
    Deliver<IPointerClickHandler>(click, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
}

void InputDispatcher::Cancel() {
    if (!down_) return;
    clickTarget_ = nullptr;
    EndPress(lastPosition_);
}

void InputDispatcher::EndPress(glm::vec2 position) {
    const PointerEvent event = Event(position);
    down_ = false;
    if (dragging_) {
        dragging_ = false;
        Deliver<IDragHandler>(dragTarget_, "OnEndDrag", [&](IDragHandler& h) { h.OnEndDrag(event); });
    }
    Deliver<IPointerDownHandler>(pressTarget_, "OnPointerUp",
                                 [&](IPointerDownHandler& h) { h.OnPointerUp(event); });
    pressTarget_ = dragTarget_ = clickTarget_ = nullptr;
}

}  // namespace engine
