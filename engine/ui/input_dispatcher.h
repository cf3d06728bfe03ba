#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/core/type_table.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Component;
class SceneObject;
class UiSystem;

// Turns the frame's pointer events into screen interface events, right after input is collected and the
// screen interface laid out: a press goes to the top-most raycast target under it, a release over the same
// element is a click, movement while pressed is a drag. Switched off, it delivers nothing; switching it off
// ends the press under way (drag end and pointer up, no click).
class InputDispatcher : public System {
public:
    InputDispatcher(Engine& engine, UiSystem& ui) : engine_(engine), ui_(ui) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    void AfterInput(Engine& engine) override;

private:
    void Down(glm::vec2 position);
    void Move(glm::vec2 position);
    void Up(glm::vec2 position);
    // Ends the press under way without a click.
    void Cancel();
    void EndPress(glm::vec2 position);
    PointerEvent Event(glm::vec2 position) const;

    // Which of the handler interfaces a component implements, as bits.
    enum Kind : uint8_t { kDown = 1, kClick = 2, kDrag = 4 };
    uint8_t KindsOf(const Component& component);
    // The first enabled handler of each wanted kind on `from` or its ancestors, found in one walk.
    struct Handlers {
        Component* down = nullptr;
        Component* click = nullptr;
        Component* drag = nullptr;
    };
    Handlers FindHandlers(SceneObject* from, uint8_t wanted);
    template <class Handler, class Call>
    void Deliver(const Ref<Component>& target, const char* step, Call&& call);

    Engine& engine_;
    UiSystem& ui_;
    bool enabled_ = true;
    bool down_ = false;
    bool dragging_ = false;
    glm::vec2 pressPosition_{0};
    glm::vec2 lastPosition_{0};
    glm::vec2 delta_{0};
    Ref<Component> pressTarget_;
    Ref<Component> clickTarget_;
    Ref<Component> dragTarget_;
    TypeTable<uint8_t> kinds_;  // a registered type's Kind bits
};

}  // namespace engine
