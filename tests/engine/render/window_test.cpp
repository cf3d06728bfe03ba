/*
 * Checks how window geometry, key codes and SDL events are turned into the engine's own terms. The
 * first two tests call free functions and need no window. The others share a fixture that opens an
 * offscreen window, queues hand-made SDL events, has the window pump them into an Input and reads
 * back what one Collect delivers. Expected positions are in a 1080 by 1920 space whose y grows
 * upwards, so they pin both the scaling and the flip of SDL's downward y.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/input.h"
#include "engine/render/sdl_keys.h"

namespace {

using engine::InputEvent;
using engine::Key;

// The expected sizes follow from the smaller of the two area-to-reference ratios. For 1080x960
// these are 1 and 0.5, so the picture is 540x960 and the 540 spare pixels split into 270 on each
// side.
TEST(FitScreen, KeepsTheReferenceAspectCentredInTheWindow) {
    struct Case {
        glm::vec2 area, origin, size;
    };
    const glm::vec2 reference{1080, 1920};
    for (const Case& c : {Case{{540, 960}, {0, 0}, {540, 960}},        // the default window
                          Case{{1080, 960}, {270, 0}, {540, 960}},     // wide: bars left and right
                          Case{{540, 1200}, {0, 120}, {540, 960}}}) {  // tall: bars above and below
        engine::ScreenRect rect = engine::FitScreen(c.area, reference);
        EXPECT_EQ(rect.origin, c.origin) << c.area.x << "x" << c.area.y;
        EXPECT_EQ(rect.size, c.size) << c.area.x << "x" << c.area.y;
    }
}

// The ends of the letter, digit and function-key runs stand for the keys between them. Keypad
// Enter shares Return, and Caps Lock shows that a key without a counterpart gives None.
TEST(SdlKeys, MapTheKeysTheGameUses) {
    const std::pair<SDL_Keycode, Key> cases[] = {{SDLK_a, Key::A},           {SDLK_z, Key::Z},
                                                 {SDLK_0, Key::Num0},        {SDLK_9, Key::Num9},
                                                 {SDLK_F1, Key::F1},         {SDLK_F12, Key::F12},
                                                 {SDLK_ESCAPE, Key::Escape}, {SDLK_KP_ENTER, Key::Return},
                                                 {SDLK_LEFT, Key::Left},     {SDLK_PERIOD, Key::Period},
                                                 {SDLK_CAPSLOCK, Key::None}};
    for (auto [sdl, key] : cases) EXPECT_EQ(engine::KeyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

class WindowEvents : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on to use a null
    // window.
    void SetUp() override {
        try {
            window = std::make_unique<engine::Window>(engine::WindowOptions{.offscreen = true});
        } catch (const std::exception& e) {
            FAIL() << "no offscreen window: " << e.what();
        }
        // Opening a window can queue events of its own. Pumping first brings in those still held
        // by the system, so that the flush drops them too and the tests count only what they push.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL_PushEvent copies the event, so the address of the loop variable will do. PumpEvents has
    // to come before Collect, which makes the queued input the current frame's; a second call
    // returns only its own events.
    std::vector<InputEvent> Pump(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        window->PumpEvents(input);
        input.Collect();
        return input.frameEvents();
    }
    // SDL_Event is a union, so the coordinates go into the member that the type selects. They are
    // window pixels with y growing downwards.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Touch coordinates are fractions of the window from 0 to 1, not pixels, again with y growing
    // downwards.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    std::unique_ptr<engine::Window> window;
    engine::Input input;
};

TEST_F(WindowEvents, MouseDrivesThePointerInReferencePixelsFromTheBottomLeft) {
    // Window pixels double, then y is taken from 1920: (540, 960) becomes (1080, 1920) and ends as
    // (1080, 0). The middle point reads the same with or without the flip, so the two corners are
    // what prove it.
    auto events = Pump({Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), Mouse(SDL_MOUSEMOTION, 270, 480),
                        Mouse(SDL_MOUSEBUTTONUP, 540, 960)});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[0].position, glm::vec2(0, 1920));
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(events[1].position, glm::vec2(540, 960));
    EXPECT_EQ(events[2].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(events[2].position, glm::vec2(1080, 0));
}

TEST_F(WindowEvents, TheFirstFingerIsThePrimaryPointerAndOthersAreIgnored) {
    // Finger 8 lands while 7 is held, so its down, move and up all vanish and three of six events
    // remain. For finger 7, 0.25 of 1080 is 270, and y is (1 - 0.75) * 1920 = 480.
    auto events = Pump({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),
                        Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                        Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), Finger(SDL_FINGERUP, 7, 0.5f, 0.25f)});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[0].position, glm::vec2(270, 480));
    EXPECT_EQ(events[1].position, glm::vec2(540, 960));
    EXPECT_EQ(events[2].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(events[2].position, glm::vec2(540, 1440));
    // Once the primary finger lifts, the next finger down takes over.
    events = Pump({Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
}

// Five events go in and five come out, but not one for one: the key repeat is dropped and the
// two-character text becomes two Text events. The count alone would not show this, hence the
// checks on each position.
TEST_F(WindowEvents, KeysTextFocusAndQuitBecomeInputEvents) {
    SDL_Event down{}, repeat{}, text{}, lost{}, quit{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_F2;
    repeat = down;
    repeat.key.repeat = 1;
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xA9");  // "a", then e with an acute accent
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    quit.type = SDL_QUIT;
    auto events = Pump({down, repeat, text, lost, quit});
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[0].key, Key::F2);
    EXPECT_EQ(events[1].type, InputEvent::Type::Text);
    EXPECT_EQ(events[1].character, U'a');
    EXPECT_EQ(events[2].character, U'\u00E9');
    EXPECT_EQ(events[3].type, InputEvent::Type::Focus);
    EXPECT_FALSE(events[3].focused);
    EXPECT_EQ(events[4].type, InputEvent::Type::Quit);
}

}  // namespace
