/*
 * Plays both strikes from start to end and checks their timing. The first begins at the finish
 * zone: a tap on the running meter shows the ball, gives it the strength of the marker's zone and,
 * after a turn and a pause, sends it off. The second begins with BeginDriveBall2: the character
 * walks to its point, runs the meter and hands the zone to a callback a second after the tap.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/math.h"
#include "game/environment/ball1.h"
#include "game/environment/health.h"
#include "tests/game/characters/character_fixture.h"

namespace {

using Client::Ball::Ball1;

// The character with a ball waiting beside it, its jump point ahead and what the ball fetches.
class Strikes : public test::CharacterFixture {
protected:
    // The template's file must be written before Build, because the hook loads it. The ball starts
    // inactive, since the first strike is what shows it, and its health starts at 0, so the
    // strength checked later comes from the strike.
    Strikes() {
        WriteContent("templates/HitFx.template.json", R"({"name": "HitFx"})");
        Build([this](engine::Scene& s) {
            engine::SceneObject& jumpPoint = s.CreateObject("JumpPoint");
            jumpPoint.transform().SetPosition({0, 0, 12});
            character_->_ballJumpPoint = &jumpPoint;
            character_->_ballHitFxTemplate = &content_->LoadTemplate("templates/HitFx.template.json");
            ballObject_ = &s.CreateObject("Ball");
            ballObject_->SetActive(false);
            auto& shared = ballObject_->AddComponent<SharedObject>();
            shared._referenceVars.push_back({"", ballObject_});
            shared._valueVars.push_back({"", std::make_unique<Client::Ball::Health>(0, 100)});
            ball_ = &ballObject_->AddComponent<Ball1>();
            ball_->_spanToHealth = {10, 25, 45, 25, 10};
            engine::SceneObject& swipe = s.CreateObject("Swipe");
            swipe.SetActive(false);
            auto& links = s.CreateObject("BallLinks").AddComponent<Kestrum::SceneLinkRegistrator>();
            links._typeLinks = {ball_, &swipe.AddComponent<Kestrum::SwipeInput>()};
            links._namedLinks = {
                {"ball-vcam", s.CreateObject("BallCam").AddComponent<engine::VirtualCamera>()}};
        });
    }
    // The press is handled by the one frame run here; the release stays queued until the caller
    // steps again.
    void Tap() {
        engine_.input().Push({.type = engine::InputEvent::Type::PointerDown, .position = {50, 50}});
        Step();
        engine_.input().Push({.type = engine::InputEvent::Type::PointerUp, .position = {50, 50}});
    }
    void ReachFinish() {
        engine::SceneObject& finish = engine_.activeScene()->CreateObject("Finish");
        finish.SetTag("Finish");
        auto& collider = finish.AddComponent<engine::BoxCollider>();
        collider.SetTrigger(true);
        Step();
        character_->OnPickUpTriggerEnter(collider);
    }
    // Frames until the ball leaves `None`, counted from now.
    int FramesUntilLaunch() {
        // The cap ends the loop if the ball is not sent. 300 frames are about 5 s, far from the
        // 0.97 s expected, so the test then fails instead of hanging.
        int frames = 0;
        while (ball_->state() == Ball1::State::None && frames < 300) {
            Step();
            ++frames;
        }
        return frames;
    }
    // Degrees from the world's +z: 0 along +z, 90 along +x, with a jump between 180 and -180 at
    // -z.
    float Heading() const { return glm::degrees(std::atan2(Forward().x, Forward().z)); }
    glm::vec3 Forward() const { return character_->transform().TransformDirection({0, 0, 1}); }

    engine::SceneObject* ballObject_ = nullptr;
    Ball1* ball_ = nullptr;
};

TEST_F(Strikes, TheFirstStrikePlacesTheBallBesideTheScaledCharacterAndSendsItAfterTheTurnAndAPause) {
    character_->transform().SetLocalScale(glm::vec3(2));
    character_->transform().SetEulerAngles({0, 90, 0});  // facing +x
    ReachFinish();
    Step(10);
    EXPECT_FALSE(ballObject_->activeSelf()) << "the ball waits for the tap";
    Tap();
    ASSERT_TRUE(ballObject_->activeSelf());
    // 0.6 right, 1 up, 0.3 forward, all doubled: facing +x, its right is -z.
    const glm::vec3 origin = character_->transform().position();
    EXPECT_NEAR(glm::distance(ballObject_->transform().position(), origin + glm::vec3(0.6f, 2, -1.2f)), 0, 1e-4f);
    const auto strength = Events("ball-strength");
    ASSERT_EQ(strength.size(), 1u);
    // The marker's zone is an index into the five strengths: zone 2 gives 45, zones 0 and 4 give
    // 10.
    EXPECT_EQ(ball_->GetHealth().current(),
              ball_->_spanToHealth[static_cast<size_t>(meter_->GetMarkerPositionId())]);
    const float launched = static_cast<float>(FramesUntilLaunch() + 1) * kFrame;  // the tap's frame included
    EXPECT_NEAR(launched, 0.3f + 0.67f, 3 * kFrame) << "a turn of 0.3 s, then 0.67 s";
    EXPECT_EQ(ball_->state(), Ball1::State::JumpToPlatform);
    EXPECT_NEAR(Heading(), 0, 0.5f) << "turned back to face the world's forward";
    const engine::SceneObject* fx = engine_.activeScene()->roots().back().get();
    ASSERT_EQ(fx->name(), "HitFx");
    EXPECT_NEAR(
        glm::distance(fx->transform().position(), ballObject_->transform().position() + glm::vec3(0, 1, 0)),
        0, 0.3f);
    // This reference does not keep the effect alive; it turns null once the object is destroyed.
    engine::Ref<engine::SceneObject> kept = const_cast<engine::SceneObject*>(fx);
    StepSeconds(5);
    EXPECT_EQ(kept, nullptr) << "the hit effect lives five seconds";
}

TEST_F(Strikes, TheSecondStrikeWalksToItsPointTurningAndMovingNoFasterThanItsLimitsThenReportsTheZone) {
    // A half turn at 360 degrees a second takes 0.5 s. The time expected below, 5.5 / 3 or about
    // 1.83 s, leaves no room for it, so the character must turn while it walks.
    character_->transform().SetEulerAngles({0, 180, 0});  // facing away from the end point
    std::optional<int32_t> reported;
    character_->BeginDriveBall2({0, 0, 0}, {0, 0, 6}, [&](int32_t zone) { reported = zone; });
    EXPECT_EQ(character_->state(), State::DriveBalll2);
    EXPECT_EQ(animator_->currentStateName(), "Walk");
    EXPECT_FALSE(agent_->enabled());
    glm::vec3 last = character_->transform().position();
    float lastHeading = Heading();
    int frames = 0;
    while (animator_->currentStateName() == "Walk" && frames < 600) {
        Step();
        ++frames;
        const glm::vec3 now = character_->transform().position();
        EXPECT_LE(glm::distance(now, last), 3 * kFrame + 1e-4f);
        float turned = std::abs(Heading() - lastHeading);
        // The heading wraps at 180: going from 179 to -179 reads as 358 but is a turn of 2.
        if (turned > 180) turned = 360 - turned;
        EXPECT_LE(turned, 360 * kFrame + 0.01f);
        last = now;
        lastHeading = Heading();
    }
    EXPECT_NEAR(frames * kFrame, 5.5f / 3, 2 * kFrame) << "stops within 0.5 of the end point";
    EXPECT_NEAR(Heading(), 0, 0.5f);
    EXPECT_EQ(animator_->currentStateName(), "Baseball Idle");
    EXPECT_TRUE(meter_->isPlayed());
    StepSeconds(0.3f);
    Tap();
    const int32_t zone = meter_->GetMarkerPositionId();
    EXPECT_EQ(animator_->currentStateName(), "BaseballStrike");
    // With the tap's own frame this makes about 0.97 s, just short of the second; the next 0.1 s
    // passes it.
    StepSeconds(0.95f);
    EXPECT_FALSE(reported) << "the zone is reported a second after the tap";
    StepSeconds(0.1f);
    ASSERT_TRUE(reported);
    EXPECT_EQ(*reported, zone);
}

// The end point is about 0.42 away, inside the stopping distance of 0.5, so the character does not
// move. Waiting 1.2 s goes past the moment of the report, where the empty callback must be passed
// over without a problem logged.
TEST_F(Strikes, ASecondStrikeThatStartsAtItsEndPointGoesStraightToTheMeterAndAnEmptyCallbackReportsNothing) {
    character_->BeginDriveBall2({0, 0, 0}, {0.3f, 0, 0.3f}, {});
    EXPECT_EQ(animator_->currentStateName(), "Baseball Idle") << "Walk and Baseball Idle in the same step";
    EXPECT_TRUE(meter_->isPlayed());
    EXPECT_EQ(character_->transform().position(), glm::vec3(0));
    Tap();
    StepSeconds(1.2f);
    EXPECT_TRUE(Problems().empty());
}

}  // namespace
