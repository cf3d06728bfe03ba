/*
 * Schedules clicks, taps, keys, swipes and joystick pushes on the engine's injector and checks the
 * raw input events they become, frame by frame. The injector asks the installed targets where a
 * named button or the joystick is, then spreads each gesture over the frames it lasts. Events are
 * read after each step and written as text with their frame number, so one comparison covers kind,
 * position, timing and order. The remaining tests cover late schedules, absent targets and
 * gestures without frames.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_injector.h"

namespace {

using namespace engine;
using Type = InputEvent::Type;

// A button "Go" and a joystick at fixed screen points, so the events can be checked to the pixel.
struct FixedTargets : InputTargets {
    std::optional<glm::vec2> ButtonCentre(std::string_view name) override {
        if (name == "Go") return glm::vec2(300, 400);
        return std::nullopt;
    }
    // Centre and radius: a full push down from (200,300) ends 50 lower, at (200,250).
    std::optional<JoystickArea> Joystick() override { return JoystickArea{{200, 300}, 50}; }
};

// Only the types the injection tests expect are spelled out; another type shows up as "other" and
// so fails the comparison instead of being lost.
std::string Describe(const InputEvent& e) {
    switch (e.type) {
        case Type::PointerDown:
            return fmt::format("down {},{}", e.position.x, e.position.y);
        case Type::PointerMove:
            return fmt::format("move {},{}", e.position.x, e.position.y);
        case Type::PointerUp:
            return fmt::format("up {},{}", e.position.x, e.position.y);
        case Type::KeyDown:
            return fmt::format("key down {}", KeyName(e.key));
        case Type::KeyUp:
            return fmt::format("key up {}", KeyName(e.key));
        case Type::Focus:
            return fmt::format("focus {}", e.focused);
        case Type::Quit:
            return "quit";
        default:
            return "other";
    }
}

// Steps `frames` frames and writes each frame's collected events as "frame: event".
std::vector<std::string> StepAndLog(Engine& engine, int frames) {
    std::vector<std::string> log;
    for (int i = 0; i < frames; ++i) {
        engine.Step(1.f / 60);
        // The events are those of the step just made, so they must be read before the next one.
        // The frame count is 1 after an engine's first step.
        for (const InputEvent& e : engine.input().frameEvents())
            log.push_back(fmt::format("{}: {}", engine.time().frameCount, Describe(e)));
    }
    return log;
}

struct Scheduled {
    uint64_t frame;
    InputAction action;
};

struct InjectionCase {
    std::string name;
    std::vector<Scheduled> actions;
    std::vector<std::string> events;
};

// GoogleTest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const InjectionCase& c, std::ostream* os) {
    *os << c.name;
}

class InjectedEvents : public testing::TestWithParam<InjectionCase> {};

TEST_P(InjectedEvents, MakesTheEventsOfAFingerMouseOrKeyFrameByFrame) {
    Engine engine;
    // Registered under the interface's type, because that is how the injector's targets are looked
    // up.
    engine.Add<InputTargets>(std::make_unique<FixedTargets>());
    for (const Scheduled& s : GetParam().actions) engine.injector().Schedule(s.frame, s.action);
    // Eight frames run past the last expected event, in frame 5, so an extra or late one also
    // fails the comparison.
    EXPECT_EQ(StepAndLog(engine, 8), GetParam().events);
}

// The joystick goes down in frame 2, moves in frame 3, is held for two frames and lifts in frame
// 5. The swipe splits (300,-90) over 3 frames into steps of (100,-30), from (100,100) to (400,10),
// and lifts in the same frame as its last move. A click presses and releases in one frame, while a
// tap or key takes two. Without a position, the middle of the 1080 by 1920 screen is used. Case
// names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, InjectedEvents,
    testing::Values(
        InjectionCase{"Click", {{2, ClickAction{"Go"}}}, {"2: down 300,400", "2: up 300,400"}},
        InjectionCase{"Tap", {{2, TapAction{glm::vec2(100, 200)}}}, {"2: down 100,200", "3: up 100,200"}},
        InjectionCase{"TapAtTheScreenCentre", {{3, TapAction{}}}, {"3: down 540,960", "4: up 540,960"}},
        InjectionCase{"Key", {{2, KeyAction{Key::F1}}}, {"2: key down F1", "3: key up F1"}},
        InjectionCase{"JoystickHeldTwoFrames",
                      {{2, JoystickAction{{0, -1}, 2}}},
                      {"2: down 200,300", "3: move 200,250", "5: up 200,250"}},
        InjectionCase{
            "SwipeSpreadEvenly",
            {{2, SwipeAction{{300, -90}, 3, glm::vec2(100, 100)}}},
            {"2: down 100,100", "3: move 200,70", "4: move 300,40", "5: move 400,10", "5: up 400,10"}},
        InjectionCase{"SwipeFromTheScreenCentreInOneFrame",
                      {{1, SwipeAction{{10, 0}, 1, std::nullopt}}},
                      {"1: down 540,960", "2: move 550,960", "2: up 550,960"}},
        InjectionCase{"RawPointer",
                      {{2, PointerAction{Type::PointerDown, {1, 2}}},
                       {2, PointerAction{Type::PointerMove, {3, 4}}},
                       {4, PointerAction{Type::PointerUp, {5, 6}}}},
                      {"2: down 1,2", "2: move 3,4", "4: up 5,6"}},
        InjectionCase{
            "FocusAndQuit", {{2, FocusAction{false}}, {3, QuitAction{}}}, {"2: focus false", "3: quit"}},
        // What is under way moves on before what starts in the same frame, as in the order things happened.
        InjectionCase{"OverlappingTaps",
                      {{3, TapAction{glm::vec2(7, 7)}}, {2, TapAction{glm::vec2(1, 1)}}},
                      {"2: down 1,1", "3: up 1,1", "3: down 7,7", "4: up 7,7"}},
        InjectionCase{
            "FrameZeroIsTheFirstFrame", {{0, KeyAction{Key::A}}}, {"1: key down A", "2: key up A"}}),
    [](const auto& info) { return info.param.name; });

TEST(Injection, PerformStartsInTheNextFrameAndAScheduleInThePastMeansTheNextFrame) {
    Engine engine;
    // Three frames have passed, so the next is 4. The schedule for frame 2 is too late and starts
    // there as well, after the tap that was requested first.
    StepAndLog(engine, 3);
    engine.injector().Perform(TapAction{glm::vec2(1, 1)});
    engine.injector().Schedule(2, KeyAction{Key::B});
    EXPECT_EQ(StepAndLog(engine, 2),
              (std::vector<std::string>{"4: down 1,1", "4: key down B", "5: up 1,1", "5: key up B"}));
}

TEST(Injection, AClickOrJoystickWithoutATargetIsAnErrorNamingItAndTheRunGoesOn) {
    log::SetQuiet(true);
    log::ClearProblems();
    Engine engine;
    engine.injector().Schedule(1, JoystickAction{{1, 0}, 3});
    // The joystick is looked up when its frame comes, not when it is scheduled, so the failure
    // appears as a logged problem during the step.
    EXPECT_TRUE(StepAndLog(engine, 1).empty()) << "no targets installed at all";
    engine.Add<InputTargets>(std::make_unique<FixedTargets>());
    engine.injector().Schedule(2, ClickAction{"Stop"});
    engine.injector().Schedule(3, TapAction{glm::vec2(4, 4)});
    // Frames 2 to 4 run here. The click on an unknown button yields no event in frame 2, and the
    // tap after it is carried out as usual.
    EXPECT_EQ(StepAndLog(engine, 3), (std::vector<std::string>{"3: down 4,4", "4: up 4,4"}));
    ASSERT_EQ(log::Problems().size(), 2u);
    EXPECT_NE(log::Problems()[0].message.find("no active joystick"), std::string::npos);
    EXPECT_NE(log::Problems()[1].message.find("click at frame 2: no active button named \"Stop\""),
              std::string::npos);
}

TEST(Injection, AGestureOfNoFramesIsRefused) {
    Engine engine;
    // The length is checked as the action is handed over, so the caller gets the exception at once
    // rather than a logged problem later. Zero and negative lengths are both refused.
    EXPECT_THROW(engine.injector().Schedule(1, SwipeAction{{1, 1}, 0, std::nullopt}), std::invalid_argument);
    EXPECT_THROW(engine.injector().Perform(JoystickAction{{1, 1}, -3}), std::invalid_argument);
    // A refused gesture leaves nothing queued, not even its first press.
    EXPECT_TRUE(StepAndLog(engine, 3).empty());
}

}  // namespace
