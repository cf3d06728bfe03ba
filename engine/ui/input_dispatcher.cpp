/*
 * Runs one press at a time from the frame's input events. Down raycasts once and fixes a press, a
 * click and a drag target, which may be three different components; Move and Up then work with
 * these targets wherever the pointer goes. Up and Cancel both finish through EndPress, and only Up
 * goes on to deliver a click. Handlers may switch the dispatcher off or destroy components in the
 * middle of this, so state is updated before calls go out and targets are resolved again at each
 * delivery.
 */
#include "engine/ui/input_dispatcher.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InputDispatcher::SetEnabled(bool enabled) {
    // Cancel calls handlers while enabled_ is still true. One that switches off again from there
    // finds down_ already false, so the press is not ended twice.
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

uint8_t InputDispatcher::KindsOf(const Component& c) {
    auto cast = [&] {
        return uint8_t((dynamic_cast<const IPointerDownHandler*>(&c) ? kDown : 0) |
                       (dynamic_cast<const IPointerClickHandler*>(&c) ? kClick : 0) |
                       (dynamic_cast<const IDragHandler*>(&c) ? kDrag : 0));
    };
    // Every component of one registered type implements the same interfaces; an unregistered type is cast
    // each time.
    const TypeInfo* type = c.typeInfo();
    return type ? kinds_.Get(*type, cast) : cast();
}

// A kind leaves `wanted` once found, so the nearest object wins for each kind separately: with a
// drag handler on a child and click and drag handlers on its parent, drag goes to the child and
// click to the parent. A disabled handler leaves its kind open for an ancestor.
InputDispatcher::Handlers InputDispatcher::FindHandlers(SceneObject* from, uint8_t wanted) {
    Handlers found;
    for (SceneObject* o = from; o && wanted; o = o->parent())
        for (const auto& c : o->components()) {
            const uint8_t kinds = KindsOf(*c) & wanted;
            if (!kinds || !c->isActiveAndEnabled()) continue;
            if (kinds & kDown) found.down = c.get();
            if (kinds & kClick) found.click = c.get();
            if (kinds & kDrag) found.drag = c.get();
            wanted &= ~kinds;
        }
    return found;
}

template <class Handler, class Call>
void InputDispatcher::Deliver(const Ref<Component>& target, const char* step, Call&& call) {
    // The target may have been destroyed or disabled since the press began; the event is then
    // dropped, not passed to an ancestor.
    Component* c = target.get();
    if (!c || !c->isActiveAndEnabled()) return;
    engine_.Guard(*c, step, [&] { call(*dynamic_cast<Handler*>(c)); });
}

PointerEvent InputDispatcher::Event(glm::vec2 position) const {
    return {position, delta_, pressPosition_};
}

void InputDispatcher::Down(glm::vec2 position) {
    // A press that arrives before the previous one was released ends that one first, without a
    // click.
    if (down_) Cancel();
    down_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = position;
    delta_ = {0, 0};
    Graphic* hit = ui_.Raycast(position);
    SceneObject* object = hit ? &hit->sceneObject() : nullptr;
    const Handlers handlers = FindHandlers(object, kDown | kClick | kDrag);
    // Stored before OnPointerDown goes out, so that a handler switching the dispatcher off there
    // still gets its OnPointerUp.
    pressTarget_ = handlers.down;
    clickTarget_ = handlers.click;
    dragTarget_ = handlers.drag;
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
    // The first movement sends both calls with the same event. If OnBeginDrag ended the press,
    // dragTarget_ is empty by now and nothing is sent.
    Deliver<IDragHandler>(dragTarget_, "OnDrag", [&](IDragHandler& h) { h.OnDrag(event); });
}

void InputDispatcher::Up(glm::vec2 position) {
    if (!down_) return;
    // A release at a new position counts as a last movement, so the drag receives it before it
    // ends.
    if (position != lastPosition_) Move(position);
    // Copied because EndPress clears clickTarget_; the click follows OnPointerUp.
    Ref<Component> click = clickTarget_;
    EndPress(position);
    if (!click) return;
    Graphic* hit = ui_.Raycast(position);
    // Compares click handlers, not graphics: a press on a button's label released on its
    // background is still a click when both lead to the same handler.
    if (FindHandlers(hit ? &hit->sceneObject() : nullptr, kClick).click != click.get()) return;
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
    // Cleared before the calls below, so a Cancel made from a handler returns at once.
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
