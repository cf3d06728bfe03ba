#pragma once
// A character with a small bone chain and a controller of two or three constant-pose states.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace test {

// A clip that holds `arm` at one position and rotation.
inline engine::AnimationClip Hold(const glm::vec3& armPosition, float armYawDegrees, bool loop = true) {
    engine::AnimationClip clip;
    clip.length = 1;
    clip.loop = loop;
    engine::BoneCurve arm;
    arm.bone = "Arm";
    arm.positions = {{0, armPosition}};
    arm.rotations = {{0, engine::EulerDegrees({0, armYawDegrees, 0})}};
    clip.bones.push_back(arm);
    return clip;
}

inline engine::AnimatorState State(std::string name, engine::AnimationClip clip) {
    return {.name = std::move(name), .clip = std::move(clip), .transitions = {}};
}

class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        scene = std::make_unique<engine::Scene>("Anim");
        character = &scene->CreateObject("Character");
        hips = &character->AddChild("Hips");
        arm = &hips->AddChild("Arm");
        hand = &arm->AddChild("Hand");
        hand->transform().SetLocalPosition({0, 0.5f, 0});
        animator = &character->AddComponent<engine::AnimationController>();
        auto& c = animator->controller;
        c.states = {State("Idle", Hold({0, 0, 0}, 0)), State("Walk", Hold({2, 0, 0}, 90)),
                    State("Run", Hold({4, 0, 0}, -90))};
        c.parameters = {{"walk", false}, {"grounded", true}};
    }
    void Start() { engine.StartScene(std::move(scene)); }
    float ArmYaw() const { return engine::ToEulerDegrees(arm->transform().localRotation()).y; }

    engine::Engine engine;
    std::unique_ptr<engine::Scene> scene;
    engine::SceneObject* character = nullptr;
    engine::SceneObject* hips = nullptr;
    engine::SceneObject* arm = nullptr;
    engine::SceneObject* hand = nullptr;
    engine::AnimationController* animator = nullptr;
};

}  // namespace test
