/*
 * Plays the fixture's graph through cross-fades and reads the outcome from the bones' local
 * transforms. A test first makes its changes to the graph and clips, then calls Start, asks for a
 * state with CrossFade and moves time on with Advance or whole engine frames. With the unmodified
 * clips the arm's x is 0 in Idle, 2 in Walk and 4 in Run, so a blended x shows directly how much
 * each state weighs. Reported problems are read from the engine's log.
 */
#include "anim_fixture.h"

namespace {

using test::AnimFixture;
using CrossFade = AnimFixture;

TEST_F(CrossFade, TheNewStateWeighsInLinearlyOverTheFixedTime) {
    Start();
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->CrossFade("Walk", 0.5f);
    // The name changes with the call itself, before time moves; only the weight grows gradually.
    EXPECT_EQ(animator->currentStateName(), "Walk");
    struct Case {
        float weight;
        bool fading;
    };
    // Each 0.1 s step adds 0.2 of the 0.5 s fade. The fifth reaches 1 and ends it, and the sixth
    // shows that the weight stays at 1.
    const Case cases[] = {{0.2f, true}, {0.4f, true},  {0.6f, true},
                          {0.8f, true}, {1.0f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        animator->Advance(0.1f);
        SCOPED_TRACE(animator->currentStateTime());
        EXPECT_NEAR(animator->crossFadeWeight(), c.weight, 1e-5f);
        EXPECT_EQ(animator->inCrossFade(), c.fading);
        EXPECT_NEAR(arm->transform().localPosition().x, 2 * c.weight, 1e-5f);
        // The angle has to grow evenly too, which takes a spherical blend: at weight 0.2 it is 18
        // degrees, where a normalised linear blend would give about 17.1.
        EXPECT_NEAR(ArmYaw(), 90 * c.weight, 1e-2f);
    }
}

TEST_F(CrossFade, ZeroDurationSwitchesAtOnce) {
    Start();
    // With no duration there is no share left for Idle, so even a tiny step must show the full Run
    // pose.
    animator->CrossFade("Run", 0);
    animator->Advance(0.01f);
    EXPECT_FALSE(animator->inCrossFade());
    EXPECT_NEAR(arm->transform().localPosition().x, 4, 1e-5f);
}

TEST_F(CrossFade, AnInterruptedFadeGoesOnFromTheStateThatWasFadingIn) {
    Start();
    animator->CrossFade("Walk", 1);
    animator->Advance(0.5f);
    // Walk is half faded in here, with the arm at x = 1. The new fade starts from the full Walk
    // pose and drops Idle; starting from the blended pose would give 2.5 below instead of 3.
    animator->CrossFade("Run", 0.5f);
    animator->Advance(0.25f);
    // Half of Walk (x = 2), half of Run (x = 4).
    EXPECT_NEAR(arm->transform().localPosition().x, 3, 1e-5f);
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(CrossFade, FadingToTheSameStateRestartsIt) {
    Start();
    animator->Advance(0.7f);
    animator->CrossFade("Idle", 0.2f);
    // The clock goes back from 0.7 to 0 at the call, although the state's name stays the same.
    EXPECT_EQ(animator->currentStateTime(), 0);
    animator->Advance(0.1f);
    EXPECT_NEAR(animator->currentStateTime(), 0.1f, 1e-6f);
    EXPECT_NEAR(animator->crossFadeWeight(), 0.5f, 1e-5f);
}

TEST_F(CrossFade, AnUnknownStateIsReportedAndChangesNothing) {
    Start();
    animator->CrossFade("Fly", 0.25f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->inCrossFade());
    // One entry exactly, and it has to name the state that was asked for.
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("Fly"), std::string::npos);
}

TEST_F(CrossFade, BonesOnlyOneStateAnimatesBlendWithTheirRestPose) {
    // Run also moves the hand; Idle leaves it at its rest pose (0, 0.5, 0).
    engine::BoneCurve handCurve;
    handCurve.bone = "Hand";
    handCurve.positions = {{0, {0, 1.5f, 0}}};
    graph.states[2].clip->bones.push_back(handCurve);
    Start();
    animator->CrossFade("Run", 1);
    // A quarter of the one-second fade: 0.5 + 0.25 * (1.5 - 0.5) = 0.75. Without the rest pose as
    // the other side of the blend, the hand would jump to 1.5 or start from 0.
    animator->Advance(0.25f);
    EXPECT_NEAR(hand->transform().localPosition().y, 0.75f, 1e-5f);
    // Bones no state animates are left alone.
    EXPECT_EQ(hips->transform().localPosition(), glm::vec3(0));
}

TEST_F(CrossFade, TheFrameDrivesTheControllerAndADisabledOneWritesNoPose) {
    Start();
    animator->CrossFade("Walk", 0);
    // No Advance call here: the engine's frame has to update the controller by itself.
    engine.Step(1.f / 60);
    EXPECT_NEAR(arm->transform().localPosition().x, 2, 1e-5f);

    animator->SetEnabled(false);
    // A value that no clip produces, so a single write by the disabled controller would show.
    arm->transform().SetLocalPosition({7, 7, 7});
    for (int i = 0; i < 5; ++i) engine.Step(1.f / 60);
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(7, 7, 7));

    animator->SetEnabled(true);
    engine.Step(1.f / 60);
    EXPECT_NEAR(arm->transform().localPosition().x, 2, 1e-5f);
}

// Parts a state holds (one key, or none: the rest pose) are not sampled, yet still set again every frame
// over moves by other code, as the keyed parts are.
TEST_F(CrossFade, HeldAndRestPartsUndoMovesByOtherCodeEveryFrame) {
    // Each clip is allocated on its own, so this reference and the graph's stay good when the
    // vector grows.
    engine::AnimationClip& sway = *clips.emplace_back(std::make_unique<engine::AnimationClip>());
    sway.length = 1;
    sway.loop = true;
    engine::BoneCurve armSway;
    armSway.bone = "Arm";
    armSway.positions = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};  // keyed; rotation keeps the rest pose
    engine::BoneCurve handTurn;
    handTurn.bone = "Hand";
    // The order is w, x, y, z. Scaled to unit length, equal w and y make a turn of 90 degrees
    // about y.
    handTurn.rotations = {{0, glm::quat(2, 0, 2, 0)}};  // one key, not of unit length
    sway.bones = {armSway, handTurn};
    graph.states.push_back(test::State("Sway", sway));
    const glm::quat restRotation = arm->transform().localRotation();
    Start();
    animator->CrossFade("Sway", 0);
    animator->Advance(0.5f);
    // Kept for exact comparison: a held value is written again unchanged, so no tolerance is
    // needed in the loop.
    const glm::quat handHeld = hand->transform().localRotation();
    EXPECT_NEAR(engine::ToEulerDegrees(handHeld).y, 90, 1e-3f);
    for (int frame = 0; frame < 2; ++frame) {
        // Disturbs the arm's rest rotation, the hand's held rotation and its rest position, so one
        // Advance has to restore all three.
        arm->transform().SetLocalRotation(engine::EulerDegrees({0, 30, 0}));
        hand->transform().SetLocalRotation(engine::EulerDegrees({10, 0, 0}));
        hand->transform().SetLocalPosition({5, 5, 5});
        animator->Advance(0.1f);
        EXPECT_EQ(arm->transform().localRotation(), restRotation);
        EXPECT_EQ(hand->transform().localRotation(), handHeld);
        EXPECT_EQ(hand->transform().localPosition(), glm::vec3(0, 0.5f, 0)) << "the hand's rest position";
        // The keyed part moves on as usual: from 0.5 s, the two steps reach x = 0.6 and then 0.7.
        EXPECT_NEAR(arm->transform().localPosition().x, 0.6f + 0.1f * frame, 1e-5f);
    }
}

TEST_F(CrossFade, ABoneNamedTwiceInAClipPlaysItsLastCurve) {
    engine::BoneCurve again;
    again.bone = "Arm";
    // The later curve replaces the first as a whole. Merging them would keep the first one's 90
    // degree turn together with the new position.
    again.positions = {{0, {5, 0, 0}}};
    graph.states[1].clip->bones.push_back(again);
    Start();
    animator->CrossFade("Walk", 0);
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->transform().localPosition().x, 5, 1e-5f);
    EXPECT_NEAR(ArmYaw(), 0, 1e-3f) << "the last curve has no rotation keys: the rest pose";
}

TEST_F(CrossFade, TheHipsBoneIsFoundByNameBelowTheController) {
    Start();
    EXPECT_EQ(animator->hipsBone(), &hips->transform());
}

TEST_F(CrossFade, NoHipsBoneReadsAsNull) {
    // The fixture has no bone of this name under the controller, so the lookup must give null and
    // not some other bone.
    graph.hipsBone = "Pelvis";
    Start();
    EXPECT_EQ(animator->hipsBone(), nullptr);
}

TEST_F(CrossFade, TheEntryStatePlaysFirst) {
    // Run is not the first in the list, so this shows that the name picks the state and not the
    // order.
    graph.entryState = "Run";
    Start();
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_NEAR(arm->transform().localPosition().x, 4, 1e-5f);
}

TEST_F(CrossFade, MissingBonesAreReportedOnceAndTheRestStillPlays) {
    engine::BoneCurve tail;
    tail.bone = "Tail";
    tail.positions = {{0, {1, 1, 1}}};
    graph.states[1].clip->bones.push_back(tail);
    Start();
    animator->CrossFade("Walk", 0);
    animator->Advance(0.1f);
    // A second step over the same missing bone, to show that the report is not repeated.
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->transform().localPosition().x, 2, 1e-5f);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("Tail"), std::string::npos);
}

TEST_F(CrossFade, AClipHeldAtItsEndStillUndoesMovesByOtherCodeAndFadesOut) {
    engine::AnimationClip& strike = Hold({3, 0, 0}, 45);
    // Without looping the clip stays at its last pose, x = 3, once its time has run out.
    strike.loop = false;
    graph.states.push_back(test::State("Strike", strike));
    Start();
    animator->CrossFade("Strike", 0);
    for (int i = 0; i < 90; ++i) engine.Step(1.f / 60);  // well past its one second
    arm->transform().SetLocalPosition({7, 7, 7});
    // The clip ended half a second ago, yet this frame still has to write the held pose over the
    // move.
    engine.Step(1.f / 60);
    EXPECT_NEAR(glm::distance(arm->transform().localPosition(), glm::vec3(3, 0, 0)), 0, 1e-5f);

    animator->CrossFade("Walk", 0.5f);
    // 15 frames are 0.25 s, half the fade: midway between the held 3 and Walk's 2.
    for (int i = 0; i < 15; ++i) engine.Step(1.f / 60);
    EXPECT_NEAR(arm->transform().localPosition().x, 2.5f, 1e-3f) << "halfway from the held pose";
}

}  // namespace
