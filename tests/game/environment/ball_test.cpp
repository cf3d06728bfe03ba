/*
 * Checks a ball's strength, its flight onto the track, and the size and particle effect that
 * follow its strength. The strength tests write the ball's fields directly, call it, then read
 * back its state, the logged problems and the recorded timeline events. The looks tests add the
 * view and the effect to the same ball and step frame by frame, because both are checked only
 * after a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/fx/fx_system.h"
#include "game/environment/ball_fx.h"
#include "game/environment/ball_view_behaviour.h"
#include "tests/game/environment/ball_fixture.h"

namespace {

using Client::Ball::Ball1;

class BallStrength : public test::BallFixture {};

TEST_F(BallStrength, TheMeterZoneSetsTheStrengthWithinTheBoundAndAZoneOffTheTableIsClampedWithAWarning) {
    Build();
    // Zone 0 asks for 150 and is cut to the maximum of 100; zone 1 asks for -5 and is raised to 0.
    // Neither counts as a problem.
    ball_->_spanToHealth = {150, -5, 40};
    ball_->SetHealthWithSpan(0);
    EXPECT_EQ(strength(), 100);
    ball_->SetHealthWithSpan(1);
    EXPECT_EQ(strength(), 0);
    EXPECT_TRUE(Problems().empty());
    // A zone past the end uses the last entry, 40. Zone -1 uses the first, whose 150 is cut to 100
    // again.
    ball_->SetHealthWithSpan(7);
    EXPECT_EQ(strength(), 40);
    ball_->SetHealthWithSpan(-1);
    EXPECT_EQ(strength(), 100);
    EXPECT_EQ(ball_->GetHealth().max(), 100);
    ASSERT_EQ(Problems().size(), 2u) << "one warning per zone off the table";
    EXPECT_NE(Problems()[0].find("meter zone 7"), std::string::npos);
    const auto recorded = Timeline("ball-strength");
    ASSERT_EQ(recorded.size(), 4u);
    // The event keeps the zone as it was asked for, 7, not the entry that was used instead.
    EXPECT_EQ(recorded[2], (engine::Json{{"zone", 7}, {"strength", 40}, {"max", 100}}));
}

TEST_F(BallStrength, TheFlightOntoTheTrackTakesTheCameraAndHappensOnlyOnce) {
    Build();
    ball_->_jumpToPlatformDuration = 2.3f;
    ballObject_->transform().SetPosition({0.6f, 1, -2});
    ball_->JumpToPlatform({0, 0.5f, 4});
    EXPECT_EQ(camera_->priority, 11);
    EXPECT_EQ(camera_->follow.get(), ballObject_);
    EXPECT_EQ(camera_->lookAt.get(), ballObject_);
    ball_->JumpToPlatform({0, 0, 40});  // ignored outside None
    // The flight lasts 2.3 seconds, so 2.2 is still in the air and another 0.1 lands it. Had the
    // second call been accepted, z would head for 40 instead of 4.
    StepSeconds(2.2f);
    EXPECT_EQ(ball_->state(), Ball1::State::JumpToPlatform);
    EXPECT_FALSE(swipe_->sceneObject().activeSelf());
    StepSeconds(0.1f);
    EXPECT_EQ(ball_->state(), Ball1::State::Move);
    EXPECT_TRUE(swipe_->sceneObject().activeSelf()) << "steering is on while rolling";
    EXPECT_NEAR(ballObject_->transform().position().y, 1.5f, 0.05f) << "moveHeight above the platform point";
    EXPECT_NEAR(ballObject_->transform().position().z, 4, 0.2f);
    std::vector<std::string> states;
    for (const auto& e : Timeline("ball-state")) states.push_back(e["state"]);
    EXPECT_EQ(states, (std::vector<std::string>{"JumpToPlatform", "Move"}));
}

TEST_F(BallStrength, TheBallWithoutAHealthFailsAtCreationNamingTheMissingLink) {
    StartScene("Track", [&](engine::Scene& s) {
        s.CreateObject("BallCam").AddComponent<engine::VirtualCamera>();
        engine::SceneObject& ball = s.CreateObject("Ball");
        // Without values the injector links only the object itself, so there is no Health for the
        // ball to find.
        AddInjector(ball);
        ball.AddComponent<Ball1>();
        auto& links = s.CreateObject("Links").AddComponent<Kestrum::SceneLinkRegistrator>();
        links._namedLinks = {{"ball-vcam", s.CreateObject("Cam").AddComponent<engine::VirtualCamera>()}};
    });
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("SharedObject.GetInternalLink(NotFoundLink, Type=Health, Name=)"),
              std::string::npos)
        << Problems()[0];
}

class BallLooks : public test::BallFixture {
protected:
    void Build(int32_t strength, int32_t fxFrom) {
        engine_.Add(std::make_unique<engine::FxSystem>());
        BallFixture::Build({}, strength);
        // The object stays inactive while the view and the effect are added, so their fields are
        // set before they are first enabled.
        ballObject_->SetActive(false);
        auto& view = ballObject_->AddComponent<Client::Ball::BallViewBehaviour>();
        view._viewTransform = view_;
        fx_ = &view_->AddComponent<engine::ParticleEffect>();
        fx_->playOnAwake = false;
        auto& ballFx = ballObject_->AddComponent<Client::Ball::BallFx>();
        ballFx._fx = fx_;
        ballFx._healthForFX = fxFrom;
        ballObject_->SetActive(true);
    }
    float scale() const { return view_->transform().localScale().x; }

    engine::ParticleEffect* fx_ = nullptr;
};

TEST_F(BallLooks, EachStrengthChangeRestartsABounceTowardsItsSize) {
    Build(50, 60);
    Step();
    EXPECT_FLOAT_EQ(scale(), 1) << "enabling shows the strength without a tween";
    ball_->AddBoost(10);
    Step();
    EXPECT_GT(scale(), 1.1f) << "swelling towards 1.6";
    // Back at 50 the target is 1.5, which the final check sees only if the second bounce runs to
    // its end within twenty frames.
    ball_->AddDrag(10);
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_NE(scale(), 1.6f) << "the first bounce was stopped before it could snap to its size";
    }
    EXPECT_FLOAT_EQ(scale(), 1.5f);
}

// The threshold itself counts: 50 is below 60 and stays off, 60 starts the effect, and 59 ends its
// emission.
TEST_F(BallLooks, TheEffectRunsWhileTheStrengthIsAtItsThreshold) {
    Build(50, 60);
    Step();
    EXPECT_FALSE(fx_->isPlaying());
    ball_->AddBoost(10);
    Step();
    EXPECT_TRUE(fx_->isPlaying());
    ball_->AddDrag(1);
    Step();
    EXPECT_FALSE(fx_->isEmitting());
}

TEST_F(BallLooks, AThresholdOfZeroPlaysFromTheFirstFrameForAnyStrength) {
    Build(0, 0);
    Step();
    EXPECT_TRUE(fx_->isPlaying());
}

}  // namespace
