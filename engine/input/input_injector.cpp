/*
 * Turns scheduled actions into input events spread over frames. Schedule files an action under its
 * start frame; Feed pushes the next events of the gestures under way and then starts the actions
 * that are due. Start pushes an action's first events, and where more must follow it leaves a
 * Gesture that Continue plays out until the release. Feed has to run before the same frame's input
 * is collected, or its events would arrive a frame late.
 */
#include "engine/input/input_injector.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

InputEvent Pointer(Type type, glm::vec2 at) {
    return {.type = type, .position = at};
}

void RequireFrames(int frames, const char* what) {
    if (frames < 1)
        throw std::invalid_argument(std::string("an injected ") + what + " needs 1 frame or more");
}

}  // namespace

void InputInjector::Schedule(uint64_t frame, InputAction action) {
    if (const auto* j = std::get_if<JoystickAction>(&action)) RequireFrames(j->frames, "joystick push");
    if (const auto* s = std::get_if<SwipeAction>(&action)) RequireFrames(s->frames, "swipe");
    // Earlier frames move up to the next one: with frameCount at 9, a request for frame 5 starts
    // in frame 10.
    scheduled_.emplace(std::max(frame, engine_.time().frameCount + 1), std::move(action));
}

void InputInjector::Perform(InputAction action) {
    Schedule(engine_.time().frameCount + 1, std::move(action));
}

void InputInjector::Feed(uint64_t frame) {
    // Runs before the starts, so a gesture begun in this call gets its first Continue in a later
    // one.
    std::erase_if(underway_, [&](const Gesture& g) { return Continue(g, frame); });
    if (scheduled_.empty() || scheduled_.begin()->first > frame) return;  // the usual frame
    // Entries at or before this frame are due, and those sharing a frame start in the order they
    // were scheduled.
    const auto due = scheduled_.upper_bound(frame);
    for (auto it = scheduled_.begin(); it != due; ++it) Start(it->second, frame);
    scheduled_.erase(scheduled_.begin(), due);
}

bool InputInjector::Continue(const Gesture& g, uint64_t frame) {
    Input& input = engine_.input();
    const uint64_t elapsed = frame - g.start;
    if (g.key != Key::None) {
        input.Push({.type = Type::KeyUp, .key = g.key});
        return true;
    }
    // A tap has 0 moves, so one frame after its start this is already false and the division by
    // zero is not reached. A swipe of 100 pixels over 4 frames moves to 25, 50, 75 and 100.
    if (elapsed <= static_cast<uint64_t>(g.moves))
        input.Push(Pointer(Type::PointerMove, g.from + g.delta * (static_cast<float>(elapsed) / g.moves)));
    if (elapsed < g.releaseAfter) return false;
    input.Push(Pointer(Type::PointerUp, g.from + g.delta));
    return true;
}

void InputInjector::Start(const InputAction& action, uint64_t frame) {
    Input& input = engine_.input();
    InputTargets* targets = engine_.Find<InputTargets>();
    const glm::vec2 screenCentre = input.screenSize() * 0.5f;
    auto press = [&](glm::vec2 at, glm::vec2 delta, int moves, uint64_t releaseAfter) {
        input.Push(Pointer(Type::PointerDown, at));
        underway_.push_back({frame, Key::None, at, delta, moves, releaseAfter});
    };
    std::visit(
        [&]<class A>(const A& a) {
            if constexpr (std::is_same_v<A, ClickAction>) {
                const auto centre = targets ? targets->ButtonCentre(a.button) : std::nullopt;
                if (!centre) {
                    log::Error("injected click at frame {}: no active button named \"{}\"", frame, a.button);
                    return;
                }
                // Both events go out in one frame, so no Gesture is left behind.
                input.Push(Pointer(Type::PointerDown, *centre));
                input.Push(Pointer(Type::PointerUp, *centre));
            } else if constexpr (std::is_same_v<A, TapAction>) {
                press(a.at.value_or(screenCentre), {0, 0}, 0, 1);
            } else if constexpr (std::is_same_v<A, KeyAction>) {
                input.Push({.type = Type::KeyDown, .key = a.key});
                underway_.push_back({frame, a.key, {0, 0}, {0, 0}, 0, 1});
            } else if constexpr (std::is_same_v<A, JoystickAction>) {
                const auto area = targets ? targets->Joystick() : std::nullopt;
                if (!area) {
                    log::Error("injected joystick push at frame {}: no active joystick", frame);
                    return;
                }
                // With 3 frames and a start in frame s, the stick is pushed out at s + 1 and
                // released at s + 4.
                press(area->centre, a.direction * area->radius, 1, 1 + static_cast<uint64_t>(a.frames));
            } else if constexpr (std::is_same_v<A, SwipeAction>) {
                press(a.from.value_or(screenCentre), a.delta, a.frames, static_cast<uint64_t>(a.frames));
            } else if constexpr (std::is_same_v<A, PointerAction>) {
                input.Push(Pointer(a.phase, a.at));
            } else if constexpr (std::is_same_v<A, FocusAction>) {
                input.Push({.type = Type::Focus, .focused = a.focused});
            } else {
                input.Push({.type = Type::Quit});
            }
        },
        action);
}

}  // namespace engine
