/*
 * Steps the ball's movement by itself, without the ball component around it. Build makes the
 * scene, wakes the movement and sets its ground and speed; each Frame then feeds a swipe, runs the
 * engine and calls Run. Swipes shift a goal sideways, limited by track width and walls, and the
 * ball closes in on that goal while it rolls forward.
 */
#include <gtest/gtest.h>

#include "game/environment/ball1.h"
#include "tests/game/environment/environment_fixture.h"

namespace {

using MoveBehaviour = Client::Ball::Ball1::MoveBehaviour;

// The movement alone, on a ball at the origin of a track with optional walls, stepped frame by frame.
class BallMovement : public test::EnvironmentFixture {
protected:
    // The movement is not enabled here, so a test can place the ball before entering. The scene
    // comes first, because Awake takes the ball's injector.
    void Build(const std::function<void(engine::Scene&)>& walls = {}) {
        StartScene("Track", [&](engine::Scene& s) {
            ball_ = &s.CreateObject("Ball");
            AddInjector(*ball_);
            swipe_ = &s.CreateObject("Swipe").AddComponent<Kestrum::SwipeInput>();
            s.CreateObject("Registry").AddComponent<Kestrum::SceneLinkRegistrator>()._typeLinks = {swipe_};
            if (walls) walls(s);
        });
        move_.Awake(Kestrum::InjectorOf(*ball_));
        move_.SetGroundPositionY(1);
        move_.SetMoveForwardSpeed(2);
    }
    // One frame: the swipe of this frame, then a movement step.
    void Frame(float swipePixels = 0) {
        if (swipePixels != 0) swipe_->OnDrag({.delta = {swipePixels, 0}});
        Step();
        move_.Run();
    }
    // The given x is the wall's centre; with a width of 0.2 its faces lie 0.1 to each side.
    engine::SceneObject& Wall(engine::Scene& s, float x, glm::vec3 size = {0.2f, 3, 20}) {
        engine::SceneObject& wall = s.CreateObject("Wall");
        wall.transform().SetPosition({x, 0, 5});
        AddBox(wall, size);
        return wall;
    }
    glm::vec3 position() const { return ball_->transform().position(); }

    engine::SceneObject* ball_ = nullptr;
    Kestrum::SwipeInput* swipe_ = nullptr;
    MoveBehaviour move_;
};

TEST_F(BallMovement, RollsForwardAtItsSpeedOnTheGroundAndFollowsItsGoalSideways) {
    Build();
    move_.SetEnabled(true);
    Frame();
    EXPECT_FLOAT_EQ(position().y, 1) << "lifted to a ground above it in one frame";
    EXPECT_NEAR(position().z, 2 * kFrame, 1e-5f);
    Frame(540);  // half the shorter side: the goal moves 0.5 to the right
    EXPECT_NEAR(move_.goalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(position().x, 0.5f * 4 * kFrame, 1e-5f) << "closes moveSmooth × dt of the gap";
    // Each frame leaves 1 - 4/60 of the gap, so after 120 frames only about 0.0001 of the 0.5
    // remains.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(position().z, 2 * 122 * kFrame, 1e-3f);
}

TEST_F(BallMovement, TheGoalStaysWithinTheTrackWidth) {
    Build();
    move_.SetEnabled(true);
    // At 1080 pixels a unit this asks for about 4.6, and the swipe back for about -18.5, both far
    // past the limit of 1.1.
    Frame(5000);
    EXPECT_FLOAT_EQ(move_.goalPosition().x, 1.1f);
    Frame(-20000);
    EXPECT_FLOAT_EQ(move_.goalPosition().x, -1.1f);
}

// The goal keeps 0.45 from a wall's face. The swipe asks for 54 / 1080 = 0.05, but the face at
// -0.3 demands 0.15.
TEST_F(BallMovement, AWallCloseOnTheLeftHoldsTheGoalOffItEvenWhenSwipedRight) {
    Build([&](engine::Scene& s) { Wall(s, -0.3f - 0.1f); });  // its face at x -0.3
    move_.SetEnabled(true);
    Frame(54);
    EXPECT_NEAR(move_.goalPosition().x, -0.3f + 0.45f, 1e-4f);
}

// The swipe asks for 1.1, beyond the face at 0.9, so the goal ends at 0.9 - 0.45 = 0.45.
TEST_F(BallMovement, ASwipeThatWouldCrossAWallStopsShortOfIt) {
    Build([&](engine::Scene& s) { Wall(s, 0.9f + 0.1f); });  // its face at x 0.9
    move_.SetEnabled(true);
    Frame(1.1f * 1080);
    EXPECT_NEAR(move_.goalPosition().x, 0.45f, 1e-4f);
}

TEST_F(BallMovement, WallsOnOtherLayersAndTriggersAreNotWalls) {
    Build([&](engine::Scene& s) {
        Wall(s, 0.4f).SetLayer(8);
        AddBox(s.CreateObject("Gate"), {0.2f, 3, 20}, true)
            .sceneObject()
            .transform()
            .SetPosition({0.6f, 0, 5});
    });
    move_.SetEnabled(true);
    Frame(1080);
    EXPECT_FLOAT_EQ(move_.goalPosition().x, 1);
}

// The numbers fit a fall of 10 units per second squared: up and down take 2 × 3 / 10 = 0.6 s, and
// the peak is 9 / 20 = 0.45 above the ground.
TEST_F(BallMovement, AThrowOfThreeLandsAboutSixTenthsOfASecondLaterAndStops) {
    Build();
    move_.SetEnabled(true);
    Frame();
    move_.SetVelocityY(3);
    int airborne = 0;
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        highest = std::max(highest, position().y);
        if (position().y > 1) ++airborne;
    }
    EXPECT_NEAR(airborne * kFrame, 0.6f, 2 * kFrame);
    EXPECT_NEAR(highest, 1 + 9 / 20.f, 0.06f);
    EXPECT_FLOAT_EQ(move_.velocityY(), 0);
    EXPECT_FLOAT_EQ(position().y, 1);
}

// Entering takes x and z from the ball but y from the ground, so a ball at height 5 gets a goal at
// 1. Switching off and on again in the middle of a throw must not reset the vertical speed.
TEST_F(BallMovement, EnteringStartsFromTheBallsPlaceAtTheGroundAndKeepsTheHeightAcrossASwitch) {
    Build();
    ball_->transform().SetPosition({0.7f, 5, 3});
    move_.SetEnabled(true);
    EXPECT_EQ(move_.goalPosition(), glm::vec3(0.7f, 1, 3));
    Frame();
    move_.SetVelocityY(3);
    Frame();
    const float height = position().y;
    move_.SetEnabled(false);
    Frame();
    EXPECT_FLOAT_EQ(position().y, height) << "a disabled movement does not step";
    move_.SetEnabled(true);
    EXPECT_GT(move_.velocityY(), 0) << "the vertical speed is kept";
}

}  // namespace
