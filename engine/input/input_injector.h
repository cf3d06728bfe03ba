#pragma once
// Input injection: what a player does (tap, click a button, raw pointer events, push the joystick, swipe, a
// key, focus, quit) turned into exactly the input events a finger, mouse, key or window would make, pushed
// into the engine's input queue so the screen interface dispatches them like real ones. Scripted input, the
// benchmarks and a built-in player all drive the game through it.
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"

namespace engine {

class Engine;

// What an injected click or joystick push aims at. Buttons and joysticks belong to the screen interface, a
// module built on the core that holds the injector, so the screen interface implements this lookup and
// installs it as the engine's InputTargets service; the injector stays beside the input queue it feeds.
class InputTargets : public Polymorphic {
public:
    struct JoystickArea {
        glm::vec2 centre;  // of the touch area, screen pixels
        float radius;      // screen pixels
    };
    // The screen centre of the first active, interactable button whose object is named `name`.
    virtual std::optional<glm::vec2> ButtonCentre(std::string_view name) = 0;
    // The touch area of the first active joystick.
    virtual std::optional<JoystickArea> Joystick() = 0;
};

// Press and release, both in the start frame, at the centre of the button whose object is named `button`.
struct ClickAction {
    std::string button;
};
// Pointer down at `at` (none: the screen centre) in the start frame, up in the next.
struct TapAction {
    std::optional<glm::vec2> at;
};
// Down in the start frame, up in the next.
struct KeyAction {
    Key key = Key::None;
};
// Press at the centre of the joystick's touch area, move to `direction` times its radius in the next frame,
// hold for `frames` frames, release.
struct JoystickAction {
    glm::vec2 direction{0};
    int frames = 1;
};
// Press at `from` (none: the screen centre), then a drag of `delta` pixels spread evenly over the next
// `frames` frames, released with the last move.
struct SwipeAction {
    glm::vec2 delta{0};
    int frames = 1;
    std::optional<glm::vec2> from;
};
// One raw primary-pointer event.
struct PointerAction {
    InputEvent::Type phase = InputEvent::Type::PointerDown;  // PointerDown, PointerMove or PointerUp
    glm::vec2 at{0};
};
struct FocusAction {
    bool focused = false;
};
struct QuitAction {};

using InputAction = std::variant<ClickAction, TapAction, KeyAction, JoystickAction, SwipeAction,
                                 PointerAction, FocusAction, QuitAction>;

// Plays input actions into one engine's input queue. An action starts in a frame: its first events are
// collected at the start of that frame, its later ones (a tap's release, a swipe's moves) are made as the
// following frames come, so a long hold or swipe costs nothing until its frames arrive.
class InputInjector {
public:
    explicit InputInjector(Engine& engine) : engine_(engine) {}

    // Starts `action` in `frame`; a frame already collected means the next one. Throws std::invalid_argument
    // for a joystick push or swipe of fewer than one frame.
    void Schedule(uint64_t frame, InputAction action);
    // Starts `action` in the next frame, as a finger acting now would: for a player deciding frame by frame.
    void Perform(InputAction action);

private:
    friend class Engine;
    // An action under way: a key to release, or a pointer that moves from `from` by `delta` over `moves`
    // frames and is released `releaseAfter` frames after its start.
    struct Gesture {
        uint64_t start;
        Key key;  // None for a pointer gesture
        glm::vec2 from, delta;
        int moves;
        uint64_t releaseAfter;
    };

    // Called by the engine before it collects `frame`'s input: the events of the gestures under way, then the
    // actions that start in it.
    void Feed(uint64_t frame);
    void Start(const InputAction& action, uint64_t frame);
    // Pushes the gesture's events for `frame`; true once it is over.
    bool Continue(const Gesture& gesture, uint64_t frame);

    Engine& engine_;
    std::multimap<uint64_t, InputAction> scheduled_;
    std::vector<Gesture> underway_;  // in the order they started
};

}  // namespace engine
