/*
 * Checks how a camera maps world points to screen pixels and back, on a screen taken to be 1080 by
 * 1920 with y growing upwards and z holding the depth. The fixture starts a scene with one tagged
 * camera and then places it at the pose under test, so each projection test runs once per pose. No
 * frame is stepped, which leaves the pose exactly as it was set.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"

namespace {

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
};

class CameraProjection : public ::testing::TestWithParam<Pose> {
protected:
    CameraProjection() {
        engine.Add(std::make_unique<engine::CameraBrain>());
        auto scene = std::make_unique<engine::Scene>("Test");
        auto& object = scene->CreateObject("Main");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<engine::Camera>();
        // The scene itself stays in place when its unique_ptr moves, so camera and object remain
        // valid.
        engine.StartScene(std::move(scene));
        object.transform().SetPosition(GetParam().position);
        object.transform().SetEulerAngles(GetParam().euler);
    }
    engine::Engine engine;
    engine::Camera* camera = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_P(CameraProjection, ScreenPointsRoundTripThroughTheWorld) {
    for (glm::vec3 screen : {glm::vec3{540, 960, 5}, glm::vec3{0, 0, 1}, glm::vec3{1080, 1920, 50},
                             glm::vec3{100, 1800, 0.5f}}) {
        glm::vec3 world = camera->ScreenToWorldPoint(screen);
        // The tolerance grows with depth: 0.01 up to a depth of 1, but 0.5 at a depth of 50.
        ExpectNear(camera->WorldToScreenPoint(world), screen, 1e-2f * std::max(1.f, screen.z));
    }
}

TEST_P(CameraProjection, TheScreenCentreLooksAlongForwardAndTheOriginIsBottomLeft) {
    const auto& t = camera->transform();
    ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 10.f), {540, 960, 10}, 1e-2f);
    glm::vec3 leftBelow = camera->WorldToScreenPoint(t.position() + t.forward() * 10.f - t.right() - t.up());
    EXPECT_LT(leftBelow.x, 540);
    EXPECT_LT(leftBelow.y, 960);
    engine::Ray ray = camera->ScreenPointToRay({540, 960});
    ExpectNear(ray.direction, t.forward(), 1e-4f);
    // The ray starts on the near plane, not at the camera's position.
    ExpectNear(ray.origin, t.position() + t.forward() * camera->nearClipPlane, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraProjection,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}}, Pose{{3, 8, -12}, {30, 0, 0}},
                                           Pose{{-5, 2, 7}, {10, 135, 5}}));

TEST(Camera, TheTopEdgeOfTheViewMatchesTheFieldOfView) {
    engine::Engine engine;
    engine.Add(std::make_unique<engine::CameraBrain>());
    auto scene = std::make_unique<engine::Scene>("Test");
    // This object has no MainCamera tag, yet Camera::main below must still find its camera.
    auto& camera = scene->CreateObject("Main").AddComponent<engine::Camera>();
    camera.fieldOfView = 90;
    engine.StartScene(std::move(scene));
    // With 90 degrees, a point as high as it is far sits on the top edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 4, 4}).y, 1920, 1e-2f);
    EXPECT_EQ(engine::Camera::main(engine), &camera);
}

}  // namespace
