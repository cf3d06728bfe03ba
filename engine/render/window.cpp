/*
 * Opens an SDL window with an OpenGL context and turns what happens in it into engine input.
 * PumpEvents drains SDL's queue: each event goes to the raw listener, if one is set, and then to
 * Translate, which pushes the matching InputEvents or drops the event. Mouse and touch positions
 * both pass through ToScreen, which relies on FitScreen to find the centred rectangle the game is
 * shown in. The only state carried from one event to the next is primaryFinger_, so that one
 * finger at a time acts as the pointer.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/sdl_keys.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Decodes UTF-8 text input into code points; a malformed byte is skipped.
template <class F>
void ForEachCodePoint(const char* text, F&& emit) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        // The high bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or a byte that cannot start a sequence.
        int length = *s < 0x80 ? 1 : (*s >> 5) == 0x6 ? 2 : (*s >> 4) == 0xE ? 3 : (*s >> 3) == 0x1E ? 4 : 0;
        if (length == 0) {
            ++s;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. The bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t c = length == 1 ? *s : *s & (0x7F >> length);
        int i = 1;
        // The terminating zero is not a continuation byte, so a sequence cut short at the end of
        // the text stops here and is never read past.
        for (; i < length && (s[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (s[i] & 0x3F);
        if (i == length) emit(c);
        // After a broken sequence this lands on the byte that broke it, which is then tried as a
        // new lead byte.
        s += i;
    }
}

}  // namespace

// The smaller ratio wins, so the whole reference fits and the spare space is split evenly on both
// sides. An area of 1000x600 with a reference of 400x300 gives scale 2, size 800x600 and origin
// (100, 0).
ScreenRect FitScreen(glm::vec2 area, glm::vec2 reference) {
    float scale = std::min(area.x / reference.x, area.y / reference.y);
    glm::vec2 size = reference * scale;
    return {(area - size) * 0.5f, size};
}

Window::Window(const WindowOptions& options) : offscreen_(options.offscreen) {
    // SDL picks its video driver during initialisation, so the hint has to be set before it.
    if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("cannot start SDL video");
    // SDL reads these attributes when it creates the window and the context; setting them later
    // would not affect either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    // A constructor that throws never reaches the destructor, so each failure path releases what
    // was acquired so far.
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot open a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
             " window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot create an OpenGL 3.3 core context");
    }
    // Vsync is optional: a refusal is logged and the window still works. Offscreen there is no
    // display to wait for, so a refusal is not reported.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync && !offscreen_)
        log::Warning("vsync is not available: {}", SDL_GetError());
    log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

// Releases in reverse order of creation: the context belongs to the window, and both need the
// video subsystem.
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    // Offscreen nothing paces the swaps, and the software driver would queue frame after frame, each with
    // its own copy of the frame's geometry and state (tens of MB); finishing each frame keeps one.
    if (offscreen_) glFinish();
}

glm::vec2 Window::ToScreen(glm::vec2 windowPoint, const Input& input) const {
    glm::vec2 size = windowSize();
    ScreenRect rect = FitScreen(size, input.screenSize());
    glm::vec2 flipped{windowPoint.x, size.y - windowPoint.y};  // SDL counts rows from the top
    // With a 1000x600 window and a 400x300 reference, the window point (500, 150) flips to (500,
    // 450), lies at (0.5, 0.75) of the rectangle and becomes (200, 225). Nothing is clamped:
    // points in the side bars come out negative or beyond screenSize().
    return (flipped - rect.origin) / rect.size * input.screenSize();
}

void Window::PumpEvents(Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (rawListener_) rawListener_(event);
        Translate(event, input);
    }
}

void Window::Translate(const SDL_Event& event, Input& input) {
    using Type = InputEvent::Type;
    auto pointer = [&](Type type, glm::vec2 windowPoint) {
        input.Push({.type = type, .position = ToScreen(windowPoint, input)});
    };
    // SDL reports touches as fractions of the window, so scaling by its size gives the same window
    // points as the mouse.
    auto finger = [&](Type type, const SDL_TouchFingerEvent& f) {
        glm::vec2 size = windowSize();
        pointer(type, glm::vec2{f.x, f.y} * size);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            pointer(event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                    {float(event.button.x), float(event.button.y)});
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            pointer(Type::PointerMove, {float(event.motion.x), float(event.motion.y)});
            return;
        case SDL_FINGERDOWN:
            // Only the first finger down is the primary pointer, until it lifts.
            if (primaryFinger_ != -1) return;
            primaryFinger_ = event.tfinger.fingerId;
            finger(Type::PointerDown, event.tfinger);
            return;
        case SDL_FINGERMOTION:
            if (event.tfinger.fingerId == primaryFinger_) finger(Type::PointerMove, event.tfinger);
            return;
        case SDL_FINGERUP:
            if (event.tfinger.fingerId != primaryFinger_) return;
            // Fingers still resting on the screen are not promoted; the next one to touch down
            // becomes the primary pointer.
            primaryFinger_ = -1;
            finger(Type::PointerUp, event.tfinger);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key yields one KeyDown until its KeyUp. Typed text
            // is unaffected, since it comes as SDL_TEXTINPUT.
            if (event.key.repeat) return;
            Key key = KeyFromSdl(event.key.keysym.sym);
            if (key != Key::None)
                input.Push({.type = event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, .key = key});
            return;
        }
        case SDL_TEXTINPUT:
            ForEachCodePoint(event.text.text,
                             [&](char32_t c) { input.Push({.type = Type::Text, .character = c}); });
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input.Push(
                    {.type = Type::Focus, .focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED});
            return;
        case SDL_QUIT:
            input.Push({.type = Type::Quit});
            return;
        default:
            return;
    }
}

}  // namespace engine
