#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/screen.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Input;

struct WindowOptions {
    // Window points; the reference screen is shown scaled into them.
    int width = static_cast<int>(kDefaultWindowSize.x);
    int height = static_cast<int>(kDefaultWindowSize.y);
    std::string title = "Kestrum";
    // Renders without a display through SDL's offscreen driver (EGL), for screenshots and tests.
    bool offscreen = false;
    bool vsync = true;
};

// Where the reference screen sits inside the window: the largest rectangle of its aspect, centred.
struct ScreenRect {
    glm::vec2 origin{0};  // bottom left
    glm::vec2 size{0};
};
ScreenRect FitScreen(glm::vec2 area, glm::vec2 reference);

// The SDL window with its OpenGL 3.3 core context. Turns mouse, touch, keyboard, text, focus and close
// into engine input events, in the reference screen's points with the origin at the bottom left.
class Window {
public:
    // Throws std::runtime_error with SDL's message when the window or context cannot be made.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves every pending SDL event into `input` (screen points in input.screenSize()'s space).
    void PumpEvents(Input& input);
    void Present();

    glm::ivec2 drawableSize() const;  // pixels, which differ from points on high-DPI screens
    glm::ivec2 windowSize() const;    // points
    bool offscreen() const { return offscreen_; }

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    // Sees every SDL event before it is translated (the debug GUI's platform layer needs them).
    void SetRawEventListener(std::function<void(const SDL_Event&)> listener) {
        rawListener_ = std::move(listener);
    }

private:
    void Translate(const SDL_Event& event, Input& input);
    glm::vec2 ToScreen(glm::vec2 windowPoint, const Input& input) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    long long primaryFinger_ = -1;
    std::function<void(const SDL_Event&)> rawListener_;
};

}  // namespace engine
