/*
 * Checks the controller when its graph or a clip is missing, arrives late, is destroyed or is
 * shared. The controller refers to the graph and does not copy it, so edits made after the
 * assignment count and a destroyed graph reads as none. Without a graph it leaves the bones as
 * they are. The arm is often moved by hand first, so that an unwanted write would show.
 */
#include "anim_fixture.h"

namespace {

using test::AnimFixture;
using GraphAsset = AnimFixture;

// Counts log entries that contain the text, so a result of 1 proves both that the report came and
// that it was not repeated.
size_t ProblemsMentioning(const std::string& text) {
    size_t n = 0;
    for (const auto& p : engine::log::Problems()) n += p.message.find(text) != std::string::npos;
    return n;
}

TEST_F(GraphAsset, WithoutAGraphItWarnsOnceAndDoesNothing) {
    animator->graph = nullptr;
    arm->transform().SetLocalPosition({5, 0, 0});
    Start();
    for (int i = 0; i < 10; ++i) engine.Step(1.f / 60);
    // Calls without a graph are ignored quietly: after these and ten frames the log still holds a
    // single entry.
    animator->CrossFade("Walk", 0.2f);
    animator->SetBool("walk", true);
    EXPECT_FALSE(animator->GetBool("walk"));
    EXPECT_EQ(animator->currentStateName(), "");
    EXPECT_FALSE(animator->inCrossFade());
    EXPECT_EQ(animator->hipsBone(), nullptr);
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(5, 0, 0));
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_EQ(ProblemsMentioning("no animation graph"), 1u);
}

TEST_F(GraphAsset, AGraphAssignedLaterStartsFromItsEntryState) {
    animator->graph = nullptr;
    Start();
    engine.Step(1.f / 60);
    animator->graph = graph;
    // Changed after the assignment but before the next frame, and still obeyed, because the graph
    // is read when it starts to play.
    graph.entryState = "Walk";
    engine.Step(1.f / 60);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_NEAR(arm->transform().localPosition().x, 2, 1e-5f);
    // This one entry comes from the frame that ran without a graph.
    EXPECT_EQ(engine::log::Problems().size(), 1u);
}

TEST_F(GraphAsset, ADestroyedGraphLeavesTheBonesAlone) {
    auto own = std::make_unique<engine::AnimationGraph>();
    // The clip belongs to the fixture, so destroying this graph takes away the graph alone.
    own->states = {test::State("Walk", *graph.states[1].clip)};
    animator->graph = *own;
    Start();
    engine.Step(1.f / 60);
    EXPECT_NEAR(arm->transform().localPosition().x, 2, 1e-5f);
    own.reset();
    arm->transform().SetLocalPosition({7, 0, 0});
    EXPECT_NO_THROW(engine.Step(1.f / 60));
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(7, 0, 0));
    EXPECT_EQ(animator->currentStateName(), "");
}

TEST_F(GraphAsset, AStateWithoutAClipIsReportedAndHoldsTheRestPose) {
    graph.states[1].clip = nullptr;
    // Moved before Start, so this becomes the arm's rest pose. Idle then pulls y to 0, and a
    // quarter of the fade brings back 0.25 * 3 = 0.75.
    arm->transform().SetLocalPosition({0, 3, 0});
    Start();
    animator->Advance(0.1f);
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0));
    // Fading into it blends Idle towards the arm's rest pose.
    animator->CrossFade("Walk", 1);
    animator->Advance(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_NEAR(arm->transform().localPosition().y, 0.75f, 1e-5f);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_EQ(ProblemsMentioning("'Walk' has no clip"), 1u);
}

TEST_F(GraphAsset, GraphsSharingAClipEachPlayItAndItIsSortedOnce) {
    engine::AnimationClip& rise = Hold({0, 0, 0}, 0);
    // The keys are listed backwards in time. Once sorted, y rises from 0 to 1 in a second, so half
    // a second gives 0.5 for both characters.
    rise.bones[0].positions = {{1, {0, 1, 0}}, {0, {0, 0, 0}}};
    graph.states[0].clip = rise;
    engine::AnimationGraph other;
    other.states = {test::State("Rise", rise)};
    engine::SceneObject& sidekick = scene->CreateObject("Sidekick");
    engine::SceneObject& sidekickArm = sidekick.AddChild("Arm");
    sidekick.AddComponent<engine::AnimationController>().graph = other;
    Start();
    engine.Step(0.5f);
    EXPECT_NEAR(arm->transform().localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(sidekickArm.transform().localPosition().y, 0.5f, 1e-5f);
    // The first controller to use the clip sorts it in place; the second finds it in order and has
    // nothing to report.
    EXPECT_EQ(ProblemsMentioning("out of order"), 1u);
}

}  // namespace
