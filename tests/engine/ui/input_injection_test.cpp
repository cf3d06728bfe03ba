// The engine's input injector aimed through the screen interface: what it plays reaches buttons, drag
// handlers and the joystick through the dispatcher, as a finger would.
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "ui_fixture.h"

namespace {

using engine::PointerEvent;

// Logs drags as text with whole pixels, so that order and positions are compared in one go.
struct Drags : engine::Component, engine::IDragHandler {
    std::vector<std::string> log;
    void OnBeginDrag(const PointerEvent& e) override { log.push_back(Describe("begin", e.position)); }
    void OnDrag(const PointerEvent& e) override { log.push_back(Describe("drag", e.position)); }
    void OnEndDrag(const PointerEvent& e) override { log.push_back(Describe("end", e.position)); }
    static std::string Describe(const char* what, glm::vec2 p) {
        return std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
};

// Decides in its frame update, as a built-in player would, to tap the button it sees.
struct TapsInFrame : engine::Component {
    // The frame whose Update asks for the tap, and the screen point it aims at. The equality test
    // makes it a single tap.
    uint64_t frame = 0;
    glm::vec2 at{0};
    void Update() override {
        if (engine().time().frameCount == frame) engine().injector().Perform(engine::TapAction{at});
    }
};

// A "Go" button and a drag area in the top half of the 1080 x 1920 screen, a joystick over the bottom half.
class Injected : public test::UiFixture {
protected:
    // Centres on screen: Stick 540,480, Go 540,1460, Drag 240,1160. The three areas do not
    // overlap, so an action reaches just the one it is aimed at. Start comes last, once the
    // components are in place.
    Injected() {
        auto& canvas = NewCanvas("Canvas");
        auto& stickArea = AddImage(canvas, "Stick", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        stick = &stickArea.AddComponent<engine::Joystick>();
        stick->radius = 100;
        go = &AddImage(canvas, "Go", {.position = {0, 500}, .size = {200, 100}})
                  .AddComponent<engine::Button>();
        go->onClick().AddListener([this] { ++clicks; });
        drags =
            &AddImage(canvas, "Drag", {.position = {-300, 200}, .size = {300, 300}}).AddComponent<Drags>();
        Start();
    }
    engine::InputInjector& injector() { return engine.injector(); }

    engine::Joystick* stick = nullptr;
    engine::Button* go = nullptr;
    Drags* drags = nullptr;
    int clicks = 0;
};

TEST_F(Injected, AClickByNameClicksThatButtonInItsFrame) {
    injector().Perform(engine::ClickAction{"Go"});
    Frame();
    EXPECT_EQ(clicks, 1);
    go->SetInteractable(false);
    injector().Perform(engine::ClickAction{"Go"});
    Frame();
    EXPECT_EQ(clicks, 1);
    // A button that is not interactable counts as not found, so the click is reported instead of
    // played. The size of 1 also shows that the first click logged nothing.
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("no active button named \"Go\""), std::string::npos);
}

TEST_F(Injected, ATapDecidedDuringAFrameClicksInTheNextFrames) {
    auto& player = engine.activeScene()->CreateObject("Player").AddComponent<TapsInFrame>();
    // The request is made inside a frame's Update, too late for that frame's input. The press
    // therefore comes one Frame later and the click with the release after that, unlike an action
    // performed between frames.
    player.frame = 2;
    player.at = {540, 1460};  // the button's centre
    Frame();
    Frame();
    EXPECT_EQ(clicks, 0) << "pressed in frame 3, released in frame 4";
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(go->pressed());
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Injected, ASwipeDragsWhatItStartsOnEvenlyAndEndsAtItsFarPoint) {
    // 120,60 over 3 steps is 40,20 a frame, starting from Drag's centre. The first Frame only
    // presses, so three of them reach 320,1200; the fourth makes the last step to 360,1220 and
    // releases there.
    injector().Perform(engine::SwipeAction{{120, 60}, 3, glm::vec2(240, 1160)});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(drags->log, (std::vector<std::string>{"begin 280,1180", "drag 280,1180", "drag 320,1200"}));
    Frame();
    EXPECT_EQ(drags->log, (std::vector<std::string>{"begin 280,1180", "drag 280,1180", "drag 320,1200",
                                                    "drag 360,1220", "end 360,1220"}));
}

TEST_F(Injected, AJoystickPushHoldsTheDirectionForItsFramesThenReleases) {
    // 0.6,0.8 has length 1, a full push. It takes five frames: one to press, three held in the
    // direction and one to release.
    injector().Perform(engine::JoystickAction{{0.6f, 0.8f}, 3});
    Frame();
    EXPECT_TRUE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0)) << "pressed at the centre of the touch area";
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_NEAR(stick->direction().x, 0.6f, 1e-5f);
        EXPECT_NEAR(stick->direction().y, 0.8f, 1e-5f);
    }
    Frame();
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0));
}

}  // namespace
