/*
 * Checks two short-lived objects that float over the ball: a text label and an icon, both turned
 * to match the camera and both removing themselves. The fixture sets up a tilted camera and a
 * host, Spawn hangs a child above the host, and the tests step time to either side of the expected
 * end. Weak references show whether the object still exists.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "game/ui/world_tween_icon.h"
#include "game/ui/world_tween_label.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::Ui::WorldTweenIcon;
using Client::Ui::WorldTweenLabel;

class WorldTween : public test::GameFixture {
protected:
    WorldTween() {
        engine_.Add(std::make_unique<engine::CameraBrain>());
        StartScene("Level", [this](engine::Scene& s) {
            engine::SceneObject& camera = s.CreateObject("Main Camera");
            camera.SetTag("MainCamera");
            // Tilted, so an object left at its default rotation would fail the facing checks.
            camera.transform().SetEulerAngles({30, 45, 0});
            camera_ = &camera.AddComponent<engine::Camera>();
            host_ = &s.CreateObject("Ball");
        });
    }
    engine::SceneObject& Spawn(const char* name) {
        engine::SceneObject& object = host_->AddChild(name);
        object.transform().SetLocalPosition({0, 2.4f, 0});
        return object;
    }
    bool Alive(const engine::Ref<engine::SceneObject>& object) const { return object != nullptr; }
    // a * inverse(b) is the turn from b to a; its angle is 0 for equal rotations.
    static float Angle(const glm::quat& a, const glm::quat& b) {
        return glm::degrees(glm::angle(a * glm::inverse(b)));
    }

    engine::Camera* camera_ = nullptr;
    engine::SceneObject* host_ = nullptr;
};

TEST_F(WorldTween, LabelFacesTheCameraAndIsGoneAfterItsLifetime) {
    engine::SceneObject& object = Spawn("Label");
    auto& text = object.AddComponent<engine::TextLabel>();
    auto& label = object.AddComponent<WorldTweenLabel>();
    label._label = &text;
    label.SetText("+1");
    EXPECT_EQ(text.text, "+1");
    // The Ref compares equal to null once the object is destroyed, while the plain reference would
    // dangle and must not be used after that.
    engine::Ref<engine::SceneObject> ref = object;
    Step();
    EXPECT_LT(Angle(object.transform().rotation(), camera_->transform().rotation()), 0.01f);
    // Stops just short of the lifetime; the 0.15 s that follow carry it at least 0.05 s past.
    StepSeconds(WorldTweenLabel::kLifetime - 0.1f);
    EXPECT_TRUE(Alive(ref));
    StepSeconds(0.15f);
    EXPECT_FALSE(Alive(ref));
}

TEST_F(WorldTween, IconRisesOneUnitThenGoes) {
    engine::SceneObject& object = Spawn("Icon");
    auto& image = object.AddComponent<engine::UiImage>();
    auto& icon = object.AddComponent<WorldTweenIcon>();
    icon._image = &image;
    icon.SetSprite("sprites/item.png");
    EXPECT_EQ(image.sprite, "sprites/item.png");
    engine::Ref<engine::SceneObject> ref = object;
    StepSeconds(WorldTweenIcon::kRiseSeconds);
    ASSERT_TRUE(Alive(ref));
    // Spawned at 2.4 and raised by one unit, hence 3.4. The icon still exists at the top and goes
    // after the extra delay.
    EXPECT_NEAR(object.transform().localPosition().y, 3.4f, 1e-3f);
    EXPECT_LT(Angle(object.transform().rotation(), camera_->transform().rotation()), 0.01f);
    StepSeconds(WorldTweenIcon::kDestroyDelay);
    EXPECT_FALSE(Alive(ref));
}

}  // namespace
