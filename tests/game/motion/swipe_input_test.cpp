/*
 * Feeds drag events straight to a swipe component and checks the direction it publishes at the
 * next frame. Drags within one frame add up, the sum is divided by the shorter screen side, and a
 * frame without drags gives zero. The pressed flag is separate: it stays set while the finger
 * rests and clears as soon as the drag ends.
 */
#include <gtest/gtest.h>

#include "framework/motion/swipe_input.h"
#include "tests/game/game_fixture.h"

namespace {

using Kestrum::SwipeInput;

class Swipe : public test::GameFixture {
protected:
    Swipe() {
        StartScene("Level", [this](engine::Scene& s) {
            swipe_ = &s.CreateObject("Swipe").AddComponent<SwipeInput>();
        });
    }
    void Drag(glm::vec2 delta) { swipe_->OnDrag({.delta = delta}); }

    SwipeInput* swipe_ = nullptr;
};

TEST_F(Swipe, NoDragLeavesEverythingAtRest) {
    Step(3);
    EXPECT_EQ(swipe_->direction(), glm::vec2(0));
    EXPECT_FALSE(swipe_->isPressed());
}

// x is 10 + 5 - 3 = 12 and y is 0 + 2 + 0 = 2 pixels, over a shorter side of 1080.
TEST_F(Swipe, OneFrameOfDragsIsSummedAndDividedByTheShorterSide) {
    swipe_->OnBeginDrag({});
    Drag({10, 0});
    Drag({5, 2});
    Drag({-3, 0});
    Step();
    EXPECT_FLOAT_EQ(swipe_->direction().x, 12 / 1080.f);
    EXPECT_FLOAT_EQ(swipe_->direction().y, 2 / 1080.f);
    EXPECT_TRUE(swipe_->isPressed());
    Step();  // the finger rests: no movement this frame
    EXPECT_EQ(swipe_->direction(), glm::vec2(0));
    EXPECT_TRUE(swipe_->isPressed());
    swipe_->OnEndDrag({});
    EXPECT_FALSE(swipe_->isPressed());
}

// Dividing by the width would give 540 / 1920 in the second round instead of 540 / 1080 = 0.5.
TEST_F(Swipe, ShorterSideInEitherOrientation) {
    for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(1920, 1080)}) {
        engine_.input().SetScreenSize(screen);
        Drag({540, -270});
        Step();
        EXPECT_FLOAT_EQ(swipe_->direction().x, 0.5f);
        EXPECT_FLOAT_EQ(swipe_->direction().y, -0.25f);
    }
}

// The 108 was used up by the first Step, so the last one yields only 54 / 1080 = 0.05.
TEST_F(Swipe, ReactivationClearsTheStateButNotTheGatheredMovement) {
    swipe_->OnBeginDrag({});
    Drag({108, 0});
    Step();
    swipe_->sceneObject().SetActive(false);
    Drag({54, 0});  // gathered while the frame updates are off
    swipe_->sceneObject().SetActive(true);
    EXPECT_EQ(swipe_->direction(), glm::vec2(0));
    EXPECT_FALSE(swipe_->isPressed());
    Step();
    EXPECT_FLOAT_EQ(swipe_->direction().x, 0.05f);
}

// Reads the swipe in its own frame update, as the ball's steering does.
class SwipeReader : public engine::Component {
public:
    void Update() override { seen = swipe->direction(); }
    SwipeInput* swipe = nullptr;
    glm::vec2 seen{-1};
};

class SwipeInputPriority : public test::GameFixture {};

TEST_F(SwipeInputPriority, RunsAheadOfDefaultComponents) {
    SwipeReader* reader = nullptr;
    StartScene("Level", [&](engine::Scene& s) {
        reader = &s.CreateObject("Reader").AddComponent<SwipeReader>();  // first in the hierarchy
        reader->swipe = &s.CreateObject("Swipe").AddComponent<SwipeInput>();
    });
    // With no drag in this frame, a reader that ran ahead of the swipe would still see 0 after the
    // next Step, not 108 / 1080 = 0.1.
    Step();
    reader->swipe->OnDrag({.delta = {108, 0}});
    Step();
    EXPECT_FLOAT_EQ(reader->seen.x, 0.1f) << "the reader sees this frame's movement, not the last frame's";
}

}  // namespace
