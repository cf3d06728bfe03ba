#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/screen.h"

namespace engine {

enum class Key : uint8_t {
    None,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Space, Return, Backspace, Tab, Delete,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Minus, Period,
    Count
};

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// One thing a finger, mouse, keyboard, window or script did. Screen points are pixels, origin bottom left.
struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Focus, Quit };
    Type type;
    glm::vec2 position{0};
    Key key = Key::None;
    bool focused = false;
    char32_t character = 0;
};

// The primary pointer and the keys, as of this frame. Window and scripted input feed the same queue.
class Input {
public:
    void Push(const InputEvent& event) { queue_.push_back(event); }

    // Takes the queued events as this frame's and updates the pointer and key state from them.
    void Collect();

    // Events of this frame, in order (the screen interface dispatches them).
    const std::vector<InputEvent>& frameEvents() const { return frame_; }

    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }
    bool pointerHeld() const { return held_; }
    glm::vec2 pointerPosition() const { return position_; }
    glm::vec2 pointerDelta() const { return position_ - previousPosition_; }

    bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
    bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }
    // Whether any key is held: readers of several keys skip them all on the usual frame with none.
    bool anyKeyHeld() const { return keysHeld_ > 0; }

    glm::vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frame_;
    bool wentDown_ = false, wentUp_ = false, held_ = false;
    glm::vec2 position_{0}, previousPosition_{0};
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
    int keysHeld_ = 0;
    glm::vec2 screenSize_ = kReferenceScreenSize;
};

}  // namespace engine
