/*
 * Steps an engine in frames of 1/60 s and checks which virtual camera the brain makes live and
 * where the main camera ends up. Tests change priorities, targets or enabled states between
 * frames, and the brain acts on them in the next step. The shared fixture holds the engine, brain,
 * scene and main camera; two parameterised fixtures build on it, one for cameras that go live late
 * and one for changes made after the view has settled.
 */
#include "engine/camera/virtual_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"

namespace {

class Handover : public ::testing::Test {
protected:
    Handover() {
        brain = &engine.Add(std::make_unique<engine::CameraBrain>());
        auto built = std::make_unique<engine::Scene>("Test");
        // The raw pointer is taken before ownership passes to the engine; it lets tests add
        // objects to the running scene.
        scene = built.get();
        auto& main = scene->CreateObject("Main");
        main.SetTag("MainCamera");
        camera = &main.AddComponent<engine::Camera>();
        engine.StartScene(std::move(built));
    }
    // The priority is set only after the component exists, so a test must step a frame before it
    // looks at the brain's choice.
    engine::VirtualCamera& Add(const std::string& name, int priority, glm::vec3 position) {
        auto& object = scene->CreateObject(name);
        object.transform().SetPosition(position);
        auto& v = object.AddComponent<engine::VirtualCamera>();
        v.priority = priority;
        return v;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 60);
    }
    glm::vec3 mainPosition() const { return camera->transform().position(); }

    engine::Engine engine;
    engine::CameraBrain* brain = nullptr;
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(Handover, TheHighestPriorityDrivesAndTheFirstLiveCameraIsTakenAtOnce) {
    Add("Low", 9, {1, 0, 0});
    auto& high = Add("High", 11, {2, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), &high);
    // Exact equality after one frame: with no earlier live camera there is nothing to blend from.
    EXPECT_EQ(mainPosition(), glm::vec3(2, 0, 0));
}

TEST_F(Handover, AShakeJoltsTheMainCameraWithinItsAmplitudeAndSettlesOnTheLivePose) {
    Add("Lobby", 10, {0, 0, 5});
    Frames(1);
    brain->Shake(0.5f, 0.3f);
    // Were this one accepted, its 2 s would keep shaking() true at the end of the test.
    brain->Shake(0.2f, 2.f);  // weaker than the one under way: ignored
    float largest = 0;
    // 18 frames of 1/60 s span the 0.3 s of the first shake; the frame after the loop must find it
    // over.
    for (int i = 0; i < 18; ++i) {
        Frames(1);
        const glm::vec3 offset = mainPosition() - glm::vec3(0, 0, 5);
        // The amplitude bounds each axis on its own, so the length of the offset may reach about
        // 0.71.
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.5f + 1e-5f);
        EXPECT_NEAR(offset.z, 0, 1e-5f) << "across the view, never along it";
        largest = std::max(largest, glm::length(offset));
    }
    // Without a lower bound, a shake that never moved the camera would pass.
    EXPECT_GT(largest, 0.15f);
    Frames(1);
    EXPECT_FALSE(brain->shaking());
    EXPECT_EQ(mainPosition(), glm::vec3(0, 0, 5));
}

TEST_F(Handover, RaisingAPriorityHandsOverWithAnEasedBlend) {
    Add("Lobby", 10, {0, 0, 0});
    auto& ball = Add("Ball", 5, {12, 0, 0});
    Frames(1);
    ball.priority = 11;
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), &ball);
    EXPECT_TRUE(brain->blending());
    std::vector<float> xs;
    // With the frame that started the blend, these make 31 frames, so the blend must end within
    // about 0.52 s.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        xs.push_back(mainPosition().x);
    }
    EXPECT_FALSE(brain->blending());
    EXPECT_FLOAT_EQ(xs.back(), 12);
    // Eased: monotonic, slow at the start, fastest around the middle.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    // An even blend would cover 12 units in 30 steps of 0.4, and its first sample would be no
    // smaller than a middle step.
    EXPECT_LT(xs[0], xs[15] - xs[14]);
}

TEST_F(Handover, OfEqualPrioritiesTheOneThatBecameLiveLastWins) {
    auto& first = Add("First", 10, {1, 0, 0});
    auto& second = Add("Second", 10, {2, 0, 0});
    Frames(1);
    // Second was added later, so it wins the tie.
    EXPECT_EQ(brain->liveCamera(), &second);
    // Switching First off and on makes it the latest to become live, which reverses the tie
    // without touching a priority.
    first.SetEnabled(false);
    first.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), &first);
}

TEST_F(Handover, DisablingDeactivatingOrDestroyingTheLiveOneHandsBack) {
    auto& back = Add("Back", 10, {1, 0, 0});
    auto& top = Add("Top", 12, {2, 0, 0});
    Frames(1);
    // The ASSERTs confirm that Top is live again before the next way of removing it is tried;
    // otherwise a later check could pass for the wrong reason.
    ASSERT_EQ(brain->liveCamera(), &top);
    top.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), &back);
    top.SetEnabled(true);
    Frames(1);
    ASSERT_EQ(brain->liveCamera(), &top);
    top.sceneObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), &back);
    top.sceneObject().SetActive(true);
    Frames(1);
    ASSERT_EQ(brain->liveCamera(), &top);
    engine.Destroy(top.sceneObject());
    // Two frames are allowed here, so the check does not depend on the destruction taking effect
    // in the very next one.
    Frames(2);
    EXPECT_EQ(brain->liveCamera(), &back);
}

TEST_F(Handover, FollowKeepsTheOffsetAndLookAtFacesTheTarget) {
    auto& target = scene->CreateObject("Ball");
    target.transform().SetPosition({4, 1, 20});
    auto& v = Add("Ball cam", 11, {0, 0, 0});
    v.follow = &target;
    v.lookAt = &target;
    v.followOffset = {0, 3, -6};
    Frames(1);
    // Target plus offset: (4, 1, 20) + (0, 3, -6) = (4, 4, 14). From there the target lies along
    // (0, -3, 6), the direction expected below.
    EXPECT_EQ(mainPosition(), glm::vec3(4, 4, 14));
    glm::vec3 forward = camera->transform().forward();
    glm::vec3 expected = glm::normalize(glm::vec3(0, -3, 6));
    EXPECT_NEAR(glm::dot(forward, expected), 1, 1e-5f);
    // With damping the camera trails a moving target, then catches up.
    v.damping = 0.2f;
    // The goal moves from z = 14 to z = 24, and one damped frame must cover only part of the way.
    target.transform().SetPosition({4, 1, 30});
    Frames(1);
    EXPECT_GT(mainPosition().z, 14);
    EXPECT_LT(mainPosition().z, 24);
    // 120 frames are 2 s, ten times the damping of 0.2 s. If the gap shrinks by exp(-t / damping),
    // as the BecomingLive cases expect, the 10 units fall below the 0.001 tolerance.
    Frames(120);
    EXPECT_NEAR(mainPosition().z, 24, 1e-3f);
}

TEST_F(Handover, ADestroyedTargetLeavesTheCameraWhereItWas) {
    auto& target = scene->CreateObject("Ball");
    target.transform().SetPosition({0, 0, 10});
    auto& v = Add("Cam", 11, {0, 0, 0});
    v.follow = &target;
    v.followOffset = {0, 0, -5};
    Frames(1);
    // The test leaves v.follow set, so the camera itself has to cope with the target's end. It
    // must hold (0, 0, 10) + (0, 0, -5) = (0, 0, 5).
    engine.Destroy(target);
    Frames(2);
    EXPECT_EQ(mainPosition(), glm::vec3(0, 0, 5));
}

// Only the live camera is posed each frame; one that becomes live must stand where posing it all along would
// have put it when its target rests.
struct GoingLive {
    const char* name;
    // In seconds; 0 places the camera on its goal at once.
    float damping;
    bool followFromEnabling;  // else the target is assigned after the camera's first frame
    int waitingFrames;        // frames followed while another camera is live
    // Position right after the frame in which the camera goes live.
    float expectedX;
};

class BecomingLive : public Handover, public ::testing::WithParamInterface<GoingLive> {};

TEST_P(BecomingLive, StandsWhereFollowingAllAlongWouldHavePutIt) {
    const GoingLive& c = GetParam();
    Add("Lobby", 10, {0, 0, 0});
    auto& target = scene->CreateObject("Ball");
    target.transform().SetPosition({10, 0, 0});
    auto& ball = Add("Ball cam", 5, {0, 0, 0});
    ball.followOffset = {0, 0, 0};
    ball.damping = c.damping;
    // A target present in the camera's first frame is snapped to even with damping; one assigned
    // after that frame is approached gradually.
    if (c.followFromEnabling) ball.follow = &target;
    Frames(1);
    ball.follow = &target;
    // Zero waiting frames step nothing, so the target and the higher priority then take effect in
    // the same frame.
    Frames(c.waitingFrames);
    ball.priority = 11;
    Frames(1);
    ASSERT_EQ(brain->liveCamera(), &ball);
    // Reads the virtual camera's own position, because the main camera is still blending away from
    // Lobby.
    EXPECT_NEAR(ball.transform().position().x, c.expectedX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BecomingLive,
                         ::testing::Values(GoingLive{"DampedAfterWaiting", 0.5f, false, 30,
                                                     10 * (1 - std::exp(-31.f / 60 / 0.5f))},
                                           GoingLive{"DampedFromTheFrameItGoesLive", 0.5f, false, 0,
                                                     10 * (1 - std::exp(-1.f / 60 / 0.5f))},
                                           GoingLive{"FollowingSinceEnabledSnaps", 0.5f, true, 30, 10},
                                           GoingLive{"Undamped", 0, false, 30, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A camera at rest is not posed again until something it follows changes; each change must still show.
struct RestChange {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(engine::VirtualCamera& v, engine::SceneObject& target, engine::Camera& main);
    glm::vec3 expected;  // the main camera's position afterwards
};

class AtRest : public Handover, public ::testing::WithParamInterface<RestChange> {};

TEST_P(AtRest, TheMainCameraFollowsWhatChangesAfterItSettled) {
    auto& target = scene->CreateObject("Ball");
    target.transform().SetPosition({0, 0, 10});
    auto& v = Add("Cam", 11, {0, 0, 0});
    v.follow = &target;
    v.lookAt = &target;
    v.followOffset = {0, 0, -5};
    Frames(5);
    ASSERT_EQ(mainPosition(), glm::vec3(0, 0, 5));
    // Damping is left at its default, and one frame must show the whole change.
    GetParam().change(v, target, *camera);
    Frames(1);
    EXPECT_EQ(mainPosition(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtRest,
    ::testing::Values(
        RestChange{"TargetMoved",
                   [](engine::VirtualCamera&, engine::SceneObject& t, engine::Camera&) {
                       t.transform().SetPosition({1, 0, 10});
                   },
                   {1, 0, 5}},
        RestChange{"OffsetChanged",
                   [](engine::VirtualCamera& v, engine::SceneObject&, engine::Camera&) { v.followOffset = {0, 2, -5}; },
                   {0, 2, 5}},
        RestChange{"VirtualCameraMovedByCode",
                   [](engine::VirtualCamera& v, engine::SceneObject&, engine::Camera&) {
                       // Following has to stop first, or the next frame would put the camera back
                       // at the target's offset.
                       v.follow = nullptr;
                       v.transform().SetPosition({3, 0, 0});
                   },
                   {3, 0, 0}},
        RestChange{"MainCameraMovedByCode",
                   [](engine::VirtualCamera&, engine::SceneObject&, engine::Camera& main) {
                       // The brain owns the main camera's pose, so a position written by other
                       // code lasts only until the next frame.
                       main.transform().SetPosition({9, 9, 9});
                   },
                   {0, 0, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
