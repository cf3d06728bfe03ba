/*
 * Checks the end of a level in pieces: the scoring stripes, the force and speed formulas, then a
 * whole boss that is knocked, falls, comes to rest and smashes a target. The formula tests are
 * tables of input and expected result. The boss tests build a small scene, start the fall with
 * BeginFall and then overwrite the position or speed of the hips, so that each rule can be reached
 * without waiting for a real throw. The level's outcome is read from the shared game data and the
 * timeline.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "game/environment/ball1.h"
#include "game/environment/boss.h"
#include "game/environment/boss_target.h"
#include "game/environment/finish_ranges.h"
#include "game/services/game_shared_data.h"
#include "game/ui/coin_particles.h"
#include "game/ui/ui_boss_hop_hint.h"
#include "tests/game/environment/environment_fixture.h"

namespace {

using Client::Environment::Boss;
using Client::Environment::FinishRanges;

// A distance along the ranges' own z axis, and the stripe number expected there.
struct RangeCase {
    float z;
    int32_t range;
};

class RangeIds : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeIds, CountTwentyUnitStripesFromTheRangesOriginAlongTheirLocalZ) {
    engine::Engine engine;
    engine::Scene scene("Ranges");
    engine::SceneObject& o = scene.CreateObject("Ranges");
    o.transform().SetPosition({3, 0, 100});
    o.transform().SetEulerAngles({0, 90, 0});  // local z runs along world +x
    auto& ranges = o.AddComponent<FinishRanges>();
    // The point goes out to world space and back through GetRangeId, so an error in either
    // direction shows. The x and y offsets must not change the stripe.
    const glm::vec3 world = ranges.GetWorldPoint({0.4f, 2, GetParam().z});
    EXPECT_EQ(ranges.GetRangeId(world), GetParam().range);
    // Near 1e12 neighbouring floats are 65536 apart, so a tolerance of a thousandth would mean
    // nothing for that case.
    if (GetParam().z < 1000) {
        EXPECT_NEAR(world.x, 3 + GetParam().z, 1e-3f);
    }
}

// The number is the floor of z / 20, plus one: 39.9 gives 1 + 1 = 2, exactly 40 already gives 3,
// -0.1 gives 0 and -20.1 gives -1. A distance too large for 32 bits stops at the largest integer.
INSTANTIATE_TEST_SUITE_P(Table, RangeIds,
                         ::testing::Values(RangeCase{0.01f, 1}, RangeCase{19.9f, 1}, RangeCase{39.9f, 2},
                                           RangeCase{40, 3}, RangeCase{-0.1f, 0}, RangeCase{-20.1f, -1},
                                           RangeCase{1e12f, INT32_MAX}));

struct ForceCase {
    float product;
    int32_t force;
};

class BossForces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(BossForces, RoundHalvesToEvenAndNeverFallBelowTen) {
    EXPECT_EQ(Client::Ball::Ball1::BossForce(GetParam().product), GetParam().force);
}

// Ties go to the even neighbour, so 12.5 becomes 12 but 13.5 becomes 14. Zero and negative
// products are raised to 10, and 3e9, above the 32-bit limit of 2147483647, is held at that limit.
INSTANTIATE_TEST_SUITE_P(Table, BossForces,
                         ::testing::Values(ForceCase{60, 60}, ForceCase{12.5f, 12}, ForceCase{13.5f, 14},
                                           ForceCase{10.5f, 10}, ForceCase{60.4f, 60}, ForceCase{9.6f, 10},
                                           ForceCase{0, 10}, ForceCase{-40, 10}, ForceCase{3e9f, INT32_MAX}));

TEST(BallSpeed, BlendsFromTheSlowestAtZeroToTheFastestAtFullStrength) {
    using Client::Ball::Ball1;
    EXPECT_FLOAT_EQ(Ball1::ForwardSpeed(0.5f, 4, 0), 0.5f);
    EXPECT_FLOAT_EQ(Ball1::ForwardSpeed(0.5f, 4, 0.5f), 2.25f);
    EXPECT_FLOAT_EQ(Ball1::ForwardSpeed(0.5f, 4, 1), 4);
    EXPECT_FLOAT_EQ(Ball1::ForwardSpeed(0.5f, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Ball1::ForwardSpeed(0.5f, 4, -1), 0.5f);
}

// A boss of one kinematic hips body below a hit point, standing at the origin, with the ranges 20 units
// ahead.
class BossFall : public test::EnvironmentFixture {
protected:
    // The graph must be written before Build loads it. The shared data is linked here so that it
    // is in place before a scene starts.
    BossFall() {
        WriteContent("anim/Boss.asset.json",
                     R"({"$type": "AnimationGraph", "hipsBone": "Hips",
                         "states": [{"name": "Idle", "clip": null}, {"name": "Floating", "clip": null}]})");
        Kestrum::SceneLinkRegistrator::AddLink(engine_, &shared_);
    }
    // The shared data is a member of this class and is destroyed before the base fixture's engine,
    // so its link has to go first.
    ~BossFall() override { Kestrum::SceneLinkRegistrator::DelLink(engine_, &shared_); }

    // Without gravity and floor the hips keep whatever speed the test gives them.
    void Build(bool gravity = true) {
        StartScene("Level", [&](engine::Scene& s) {
            engine::SceneObject& links = s.CreateObject("Links");
            links.AddComponent<SharedObject>();
            auto& registry = links.AddComponent<Kestrum::SceneLinkRegistrator>();
            vcam_ = &s.CreateObject("BossCam").AddComponent<engine::VirtualCamera>();
            engine::SceneObject& rangesObject = s.CreateObject("Ranges");
            rangesObject.transform().SetPosition({0, 0, 20});
            ranges_ = &rangesObject.AddComponent<FinishRanges>();
            // The ranges are linked by type and the camera by the name "boss-vcam".
            registry._typeLinks = {ranges_};
            registry._namedLinks = {{"boss-vcam", vcam_}};

            engine::SceneObject& root = s.CreateObject("Boss");
            root.AddComponent<SharedObject>();
            auto& animator = root.AddComponent<engine::AnimationController>();
            animator.graph = &content_->Load<engine::AnimationGraph>("anim/Boss.asset.json");
            hips_ = &root.AddChild("Hips");
            hips_->transform().SetLocalPosition({0, 1, 0});
            AddBox(*hips_, {0.5f, 0.5f, 0.5f});
            body_ = &hips_->AddComponent<engine::PhysicsBody>();
            // The hips begin kinematic and hold their place until BeginFall releases them.
            body_->SetKinematic(true);
            body_->SetUseGravity(gravity);
            root.AddChild("HitPoint").transform().SetLocalPosition({0, 1.5f, -0.5f});
            boss_ = &root.AddComponent<Boss>();
            boss_->_animator = &animator;
            boss_->_ballHitPoint = root.Find("HitPoint");
        });
    }
    // Presses, runs one frame and only then queues the release, so a caller sees the effect of the
    // press at once. The release waits for the next frame, which may be the one inside the
    // following Tap.
    void Tap() {
        engine_.input().Push({.type = engine::InputEvent::Type::PointerDown, .position = {540, 960}});
        Step();
        engine_.input().Push({.type = engine::InputEvent::Type::PointerUp, .position = {540, 960}});
    }
    // Frames with the hips held at `speed` along x, as if they slid.
    void Hold(float seconds, float speed) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient such as 26.9999 still gives
        // 27 frames. The speed is written again before every frame so that nothing in the
        // simulation can change it for long.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) {
            body_->SetVelocity({speed, 0, 0});
            Step();
        }
    }

    Client::GameSharedData shared_;
    engine::VirtualCamera* vcam_ = nullptr;
    FinishRanges* ranges_ = nullptr;
    engine::SceneObject* hips_ = nullptr;
    engine::PhysicsBody* body_ = nullptr;
    Boss* boss_ = nullptr;
};

TEST_F(BossFall, EnablingPointsTheBossCameraAtTheHitPoint) {
    Build();
    EXPECT_EQ(vcam_->follow.get(), boss_->_ballHitPoint.get());
    EXPECT_EQ(vcam_->lookAt.get(), boss_->_ballHitPoint.get());
}

TEST_F(BossFall, TheHipsReachTheAimedPointOfTheRangesAfterTheJumpDuration) {
    Build();
    // The force is the distance along the ranges to aim at. They begin at z 20, so a force of 10
    // aims at z 30.
    boss_->BeginFall(10);
    EXPECT_EQ(boss_->state(), Boss::State::Falling);
    EXPECT_FALSE(body_->isKinematic());
    EXPECT_FALSE(boss_->GetAnimator().enabled());
    EXPECT_EQ(vcam_->priority, 12);
    StepSeconds(5);
    // A fixed 50 Hz integration lands within about half a unit of the exact throw.
    EXPECT_LT(glm::distance(hips_->transform().position(), glm::vec3(0, 0, 30)), 0.6f);
}

TEST_F(BossFall, RestingLongerThanHalfASecondWritesTheRangeRewardAndFinishes) {
    Build(false);
    boss_->BeginFall(10);
    // Placed by hand 39.9 units into the ranges, the hips lie in stripe 2, which pays 2 * 100 =
    // 200.
    hips_->transform().SetPosition({0, 0, 20 + 39.9f});
    // The rest is counted across both holds: 0.45 seconds is too short, 0.55 is past the half
    // second.
    Hold(0.45f, 0);
    EXPECT_FALSE(shared_.finished);
    Hold(0.1f, 0);
    EXPECT_TRUE(shared_.finished);
    EXPECT_EQ(shared_.reward, 200);
    EXPECT_EQ(boss_->state(), Boss::State::Complete);
    ASSERT_EQ(Timeline("boss-rest").size(), 1u);
    EXPECT_EQ(Timeline("boss-rest")[0], (engine::Json{{"range", 2}, {"reward", 200}}));
    // At 65 units the hips would be in stripe 4. An unchanged reward shows that the position is no
    // longer read once the level has finished.
    hips_->transform().SetPosition({0, 0, 20 + 65});
    Hold(1, 0);
    EXPECT_EQ(shared_.reward, 200) << "the watch has stopped for good";
}

TEST_F(BossFall, MovingAgainRestartsTheCountAndABossShortOfTheRangesEarnsNothing) {
    Build(false);
    boss_->BeginFall(10);
    // A tenth of a unit before the ranges is stripe 0, so the boss still comes to rest and
    // finishes the level, but with a reward of 0.
    hips_->transform().SetPosition({0, 0, 20 - 0.1f});
    Hold(0.4f, 0.05f);
    // One faster frame parts two slow spans of 0.4 seconds. Together they would pass the half
    // second, so a level still unfinished after the second span shows that the count began again.
    // The last 0.15 brings the new count to 0.55.
    Hold(kFrame, 0.2f);
    Hold(0.4f, 0);
    EXPECT_FALSE(shared_.finished);
    Hold(0.15f, 0);
    EXPECT_TRUE(shared_.finished);
    EXPECT_EQ(shared_.reward, 0);
}

TEST_F(BossFall, OneTapDuringTheFallLiftsEveryPartOnceAndATapBeforeItDoesNothing) {
    Build(false);
    Tap();
    boss_->BeginFall(10);
    // Read after BeginFall, so it holds the launch speed alone. With gravity off, a change in the
    // vertical speed can be put down to the hop, which adds 10 once.
    const glm::vec3 launched = body_->velocity();
    Tap();
    EXPECT_NEAR(body_->velocity().y, launched.y + 10, 1e-3f);
    Tap();
    EXPECT_NEAR(body_->velocity().y, launched.y + 10, 1e-3f);
    EXPECT_EQ(Timeline("boss-hop").size(), 1u);
}

TEST_F(BossFall, TheBounceHintShowsWhileTheFallingBossCanStillBeBounced) {
    Build(false);
    // The boss is published as a link for this test alone and has to be withdrawn at its end,
    // while it still exists.
    Kestrum::SceneLinkRegistrator::AddLink(engine_, boss_);
    engine::SceneObject& screen = engine_.activeScene()->Find("Links")->AddChild("Screen");
    // The screen is inactive while the component is added, so the hint field is set before the
    // component is first enabled.
    screen.SetActive(false);
    engine::SceneObject& hint = screen.AddChild("Hint");
    hint.SetActive(false);
    screen.AddComponent<Client::Ui::UiBossHopHint>()._hint = &hint;
    screen.SetActive(true);  // the run's screen shows
    Step();
    EXPECT_FALSE(hint.activeSelf()) << "before the fall";
    boss_->BeginFall(10);
    Step();
    EXPECT_TRUE(hint.activeSelf());
    Tap();
    EXPECT_FALSE(hint.activeSelf()) << "the bounce is used";
    Kestrum::SceneLinkRegistrator::DelLink(engine_, boss_);
}

TEST_F(BossFall, TheBossFloatsWhenSentTheFallCompleteMessage) {
    Build();
    // The message is sent by name with no fall before it, so this covers the reaction to the
    // message and not when it is sent.
    boss_->sceneObject().SendMessage("OnFallComplete");
    EXPECT_EQ(boss_->GetAnimator().currentStateName(), "Floating");
}

}  // namespace

namespace {

// A crate ahead of the boss, which slides into it.
class BossTargets : public BossFall {
protected:
    // Hides the base Build and calls it with gravity off, so the hips stay at height 1, level with
    // the target, while the test pushes them. The templates are written first because they are
    // loaded further down.
    void Build() {
        WriteContent("templates/Coin.template.json", R"({"name": "CoinIcon"})");
        WriteContent("templates/Pieces.template.json",
                     R"({"name": "Pieces", "rotation": [0, 30, 0], "children": [
            {"name": "A", "components": [{"$type": "MeshRenderer", "mesh": "Box"}]},
            {"name": "B", "position": [0, 1, 0], "components": [{"$type": "MeshRenderer", "mesh": "Sphere"}]}]})");
        BossFall::Build(false);
        engine::Scene& s = *engine_.activeScene();
        auto& camera = s.CreateObject("Camera").AddComponent<engine::Camera>();
        coins_ = &s.CreateObject("Coins").AddComponent<Client::Ui::CoinPartilces>();
        coins_->_templates = {&content_->LoadTemplate("templates/Coin.template.json")};
        coins_->_targetPositions = {&s.CreateObject("Counter")};
        coins_->_uiCamera = coins_->_mainCamera = &camera;
        Kestrum::SceneLinkRegistrator::AddLink(engine_, coins_);
        target_ = &s.CreateObject("Target");
        target_->transform().SetPosition({0, 1, 3});
        target_->AddComponent<SharedObject>();
        // The box is a trigger, so the hips pass into it instead of being stopped by a wall.
        AddBox(*target_, {1, 1, 1}, true);
        auto& target = target_->AddComponent<Client::Environment::BossTarget>();
        target._physicPartsTemplate = &content_->LoadTemplate("templates/Pieces.template.json");
    }
    // Runs before the base destructors, so the coin flight is unlinked while the engine and its
    // scene still exist.
    ~BossTargets() override { Kestrum::SceneLinkRegistrator::DelLink(engine_, coins_); }

    Client::Ui::CoinPartilces* coins_ = nullptr;
    // A Ref rather than a plain pointer, because the test has to notice that the object was
    // destroyed: the Ref then compares equal to null.
    engine::Ref<engine::SceneObject> target_;
};

TEST_F(BossTargets, TheBossSmashesATargetOnceIntoMovingPiecesAndCoins) {
    Build();
    boss_->BeginFall(10);
    const glm::vec3 speed{0, 0, 6};
    // Overwriting the launch speed each frame sends the hips straight along z to the target 3
    // units ahead, half a second's travel at 6 units per second. The loop ends once the target is
    // gone, and sixty frames bound it if that never happens.
    for (int i = 0; i < 60 && target_; ++i) {
        body_->SetVelocity(speed);
        Step();
    }
    ASSERT_EQ(target_, nullptr) << "the target is gone";
    EXPECT_EQ(Timeline("target-smash"), (std::vector<engine::Json>{{{"reward", 40}}}));
    EXPECT_EQ(coins_->coinsInFlight().size(), 8u);
    const engine::SceneObject* pieces = nullptr;
    for (const auto& root : engine_.activeScene()->roots())
        if (root->name() == "Pieces") pieces = root.get();
    ASSERT_NE(pieces, nullptr);
    EXPECT_NEAR(glm::distance(pieces->transform().position(), glm::vec3(0, 1, 3)), 0, 1e-4f);
    // The target itself is not turned, so the 30 degrees can only come from the template.
    EXPECT_NEAR(glm::degrees(glm::angle(pieces->transform().rotation())), 30, 0.1f)
        << "the template's own rotation";
    // The template gives the pieces nothing but a renderer, so the body and the collider found
    // here were added by the smash.
    for (const auto& piece : pieces->children()) {
        const auto* body = piece->GetComponent<engine::PhysicsBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NE(piece->GetComponent<engine::MeshCollider>(), nullptr);
        EXPECT_FALSE(piece->GetComponent<engine::MeshCollider>()->vertices().empty());
        EXPECT_NEAR(glm::length(body->angularVelocity()), 1, 1e-4f) << "a random unit spin";
    }
}

}  // namespace
