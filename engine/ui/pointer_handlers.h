#pragma once
#include <glm/vec2.hpp>

namespace engine {

// A pointer event of the screen interface, in screen pixels (origin bottom left).
struct PointerEvent {
    glm::vec2 position{0};
    glm::vec2 delta{0};          // movement since the previous event of this press
    glm::vec2 pressPosition{0};  // where the press began
};

// Interfaces a component implements (next to engine::Component) to take pointer events. The dispatcher
// sends each event to the first enabled handler on the pressed element's object or its ancestors.

// The press and its end; the end goes to the pressed handler wherever the pointer is released.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// A press and release over the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// A press that moves: begin at the first movement, one drag call per movement, end at the release.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
