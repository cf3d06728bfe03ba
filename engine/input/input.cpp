/*
 * Maps keys to and from their names and folds the queued events into one frame's pointer and key
 * state. The down and up flags last for a single Collect, while held keys, the held pointer and
 * its position carry over until an event changes them.
 */
#include "engine/input/input.h"

#include <string>

namespace engine {
namespace {

// Indexed by the value of Key, so the order must match the enum; the assert below checks only the
// number of names.
constexpr std::string_view kNames[] = {
    "None", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete", "Left", "Right", "Up", "Down",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Minus", "Period"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kNames); ++i) {
        const std::string_view n = kNames[i];
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) { return kNames[static_cast<size_t>(key)]; }

void Input::Collect() {
    frame_.swap(queue_);
    queue_.clear();
    wentDown_ = wentUp_ = false;
    keyDown_.fill(false);
    keyUp_.fill(false);
    previousPosition_ = position_;
    for (const InputEvent& e : frame_) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                wentDown_ = held_ = true;
                // Setting the previous position too keeps the jump to a new press out of
                // pointerDelta: a press at (200, 300) and then a move to (205, 300) give (5, 0).
                position_ = previousPosition_ = e.position;
                break;
            case InputEvent::Type::PointerMove: position_ = e.position; break;
            case InputEvent::Type::PointerUp:
                wentUp_ = true;
                held_ = false;
                position_ = e.position;
                break;
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown for a held key neither reports a new press nor counts twice
                // in keysHeld_.
                if (!keyHeld_[Index(e.key)]) {
                    keyDown_[Index(e.key)] = true;
                    ++keysHeld_;
                }
                keyHeld_[Index(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                keyUp_[Index(e.key)] = true;
                if (keyHeld_[Index(e.key)]) --keysHeld_;
                keyHeld_[Index(e.key)] = false;
                break;
            default: break;
        }
    }
}

}  // namespace engine
