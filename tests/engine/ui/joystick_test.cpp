/*
 * Drives a touch joystick with simulated presses, drags and keys and checks the direction it
 * reports. The fixture builds a half-scale canvas, wires the Joystick to its background and handle
 * and starts the scene, so a test body begins with an idle stick. Input calls come first, then
 * Frame(), then direction() is read. The last test steers from the screen point and radius that
 * FindJoystick returns.
 */
#include <glm/geometric.hpp>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_lookup.h"
#include "ui_fixture.h"

namespace {

using engine::Joystick;
using engine::Key;

// A joystick whose touch area is the lower half of the screen, on a canvas scaled by 0.5 (540 x 960 screen).
class JoystickTest : public test::UiFixture {
protected:
    // The pointers and the radius are set before Start(), by the end of which the stick has
    // already hidden its background. The default anchors keep the background and handle centred on
    // their parents.
    JoystickTest() {
        engine.input().SetScreenSize({540, 960});
        auto& canvas = NewCanvas("Canvas");
        canvas.AddComponent<engine::CanvasScaler>();
        auto& area = AddImage(canvas, "TouchArea", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Fully transparent, yet it must still take presses, as the tests below press on it.
        area.GetComponent<engine::UiImage>()->color.a = 0;
        auto& background = AddImage(area, "Background", {.size = {300, 300}});
        auto& handle = AddImage(background, "Handle", {.size = {100, 100}});
        stick = &area.AddComponent<Joystick>();
        stick->background = background.GetComponent<engine::RectTransform>();
        stick->handle = handle.GetComponent<engine::RectTransform>();
        stick->radius = 150;  // 75 screen pixels
        Start();
    }
    engine::SceneObject& background() { return stick->background->sceneObject(); }

    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, HiddenUntilPressedThenAppearsUnderTheFinger) {
    EXPECT_FALSE(background().activeSelf());
    Down({100, 200});
    Frame();
    EXPECT_TRUE(background().activeSelf());
    ui.UpdateLayout();  // the next layout keeps it there
    EXPECT_EQ(glm::vec2(background().transform().position()), glm::vec2(100, 200));
    // The stick's centre jumps to the press point, so a press without a drag has no offset to
    // report.
    EXPECT_EQ(stick->direction(), glm::vec2(0));
    Up({100, 200});
    Frame();
    EXPECT_FALSE(background().activeSelf());
}

TEST_F(JoystickTest, PressOutsideTheTouchAreaDoesNothing) {
    // The touch area ends at y = 480, half of 960. The 100 pixel drag exceeds the 75 pixel radius,
    // so a stick that had caught this press would show full deflection.
    Down({270, 700});
    Move({370, 700});
    Frame();
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0));
}

struct StickCase {
    glm::vec2 offset;  // screen pixels from the press point
    glm::vec2 direction;
};

class StickDirection : public JoystickTest, public testing::WithParamInterface<StickCase> {};

TEST_P(StickDirection, IsTheOffsetOverTheRadiusClampedToLengthOne) {
    const glm::vec2 press{270, 240};
    Down(press);
    // With the offset {-300, 400} the finger ends at (-30, 640), outside the touch area and the
    // screen, and the drag must still count.
    Move(press + GetParam().offset);
    Frame();
    EXPECT_NEAR(stick->direction().x, GetParam().direction.x, 1e-5f);
    EXPECT_NEAR(stick->direction().y, GetParam().direction.y, 1e-5f);
    EXPECT_LE(glm::length(stick->direction()), 1 + 1e-6f);
    // The handle shows the direction within the radius, in canvas units.
    EXPECT_EQ(stick->handle->anchoredPosition(), stick->direction() * stick->radius);
}

// Offsets are divided by 75 pixels. {30, 40} gives {0.4, 0.533}, whose length of 0.67 needs no
// clamping; {-300, 400} is 500 pixels long and is cut to its unit vector {-0.6, 0.8}.
INSTANTIATE_TEST_SUITE_P(Cases, StickDirection,
                         testing::Values(StickCase{{75, 0}, {1, 0}}, StickCase{{0, -37.5f}, {0, -0.5f}},
                                         StickCase{{300, 0}, {1, 0}}, StickCase{{-300, 400}, {-0.6f, 0.8f}},
                                         StickCase{{30, 40}, {0.4f, 0.5333333f}}, StickCase{{0, 0}, {0, 0}}));

TEST_F(JoystickTest, ReleaseCentresTheDirection) {
    Down({270, 240});
    Move({370, 240});
    Up({370, 240});
    Frame();
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0));
}

struct KeyCase {
    std::vector<Key> held;
    glm::vec2 direction;
};

class KeyDirection : public JoystickTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyDirection, ArrowsAndWasdDriveTheStickWithoutAFinger) {
    for (Key k : GetParam().held) PressKey(k, true);
    Frame();
    EXPECT_NEAR(stick->direction().x, GetParam().direction.x, 1e-5f);
    EXPECT_NEAR(stick->direction().y, GetParam().direction.y, 1e-5f);
    for (Key k : GetParam().held) PressKey(k, false);
    Frame();
    EXPECT_EQ(stick->direction(), glm::vec2(0));
}

const float kDiagonal = std::sqrt(0.5f);
// Opposite keys cancel, two keys for the same way count once, and a diagonal is brought back to
// length one, about 0.7071 on each axis.
INSTANTIATE_TEST_SUITE_P(Cases, KeyDirection,
                         testing::Values(KeyCase{{Key::Right}, {1, 0}}, KeyCase{{Key::A}, {-1, 0}},
                                         KeyCase{{Key::W, Key::D}, {kDiagonal, kDiagonal}},
                                         KeyCase{{Key::Down, Key::Left}, {-kDiagonal, -kDiagonal}},
                                         KeyCase{{Key::Up, Key::W}, {0, 1}},
                                         KeyCase{{Key::Left, Key::Right}, {0, 0}}));

TEST_F(JoystickTest, FingerOverridesKeys) {
    PressKey(Key::Up, true);
    Down({270, 240});
    // 75 pixels to the left is the whole radius. The held key would add a y part if the two inputs
    // were blended.
    Move({195, 240});
    Frame();
    EXPECT_EQ(stick->direction(), glm::vec2(-1, 0));
}

TEST_F(JoystickTest, LookupGivesTheTouchAreaCentreAndScreenRadiusWhichDriveTheStick) {
    const auto spot = engine::FindJoystick(engine);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->joystick, stick);
    // The centre is that of the 540 x 480 touch area, as the background has no press to sit under
    // yet. The radius is 150 canvas units times the scale of 0.5.
    EXPECT_EQ(spot->centre, glm::vec2(270, 240));
    EXPECT_EQ(spot->radius, 75);
    // The scripted stick: press at the centre, move to direction times radius.
    Down(spot->centre);
    Move(spot->centre + glm::vec2(0, 1) * spot->radius);
    Frame();
    EXPECT_EQ(stick->direction(), glm::vec2(0, 1));

    stick->sceneObject().SetActive(false);
    EXPECT_FALSE(engine::FindJoystick(engine));
}

}  // namespace
