/*
 * Builds a scene with a character, a three-bone chain and three looping clips, so that tests of
 * the animation controller need no content files. The constructor prepares everything but starts
 * nothing, which leaves a test free to change the graph or the scene before it calls Start. From
 * then on the engine has the scene, and tests look at the bones through the raw pointers kept
 * here.
 */
#pragma once
// A character with a small bone chain and an animation graph of constant-pose states.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace test {

inline engine::AnimationState State(std::string name, engine::AnimationClip& clip) {
    return {.name = std::move(name), .clip = clip, .transitions = {}};
}

// The assets are built in code and owned here, as the content database owns loaded ones.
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
        // Each state puts the arm at a position and yaw of its own, so either value tells which
        // one is playing. Halfway between Idle and Walk, a linear blend would read x = 1 and yaw
        // 45.
        graph.states = {State("Idle", Hold({0, 0, 0}, 0)), State("Walk", Hold({2, 0, 0}, 90)),
                             State("Run", Hold({4, 0, 0}, -90))};
        graph.parameters = {{"walk", false}, {"grounded", true}};
        animator->graph = graph;
    }
    // Gives the scene away, so `scene` must not be used afterwards and Start can be called only
    // once per test.
    void Start() { engine.StartScene(std::move(scene)); }

    // A clip that holds `Arm` at one position and rotation.
    engine::AnimationClip& Hold(const glm::vec3& armPosition, float armYawDegrees) {
        // The clips are held by pointer, so references returned earlier stay valid when the vector
        // grows.
        auto& clip = *clips.emplace_back(std::make_unique<engine::AnimationClip>());
        clip.length = 1;
        clip.loop = true;
        engine::BoneCurve curve;
        curve.bone = "Arm";
        curve.positions = {{0, armPosition}};
        curve.rotations = {{0, engine::EulerDegrees({0, armYawDegrees, 0})}};
        clip.bones.push_back(curve);
        return clip;
    }
    float ArmYaw() const { return engine::ToEulerDegrees(arm->transform().localRotation()).y; }

    // Declared before the engine and the scene and therefore destroyed after them, so the clips
    // outlive what plays them.
    std::vector<std::unique_ptr<engine::AnimationClip>> clips;
    engine::AnimationGraph graph;
    engine::Engine engine;
    std::unique_ptr<engine::Scene> scene;
    engine::SceneObject* character = nullptr;
    engine::SceneObject* hips = nullptr;
    engine::SceneObject* arm = nullptr;
    engine::SceneObject* hand = nullptr;
    engine::AnimationController* animator = nullptr;
};

}  // namespace test
