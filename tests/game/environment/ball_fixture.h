#pragma once
// A track scene built in code around a real ball: its links (swipe input, ball camera, coin flight), a ball
// at the origin with a trigger shell and a kinematic body, and helpers to place pieces ahead of it.
#include <functional>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/text_label.h"
#include "game/environment/ball1.h"
#include "game/environment/ball_fx.h"
#include "game/environment/ball_view_behaviour.h"
#include "game/environment/health.h"
#include "game/ui/coin_particles.h"
#include "game/ui/world_tween_label.h"
#include "tests/game/environment/environment_fixture.h"
#include "tests/game/level_scene.h"

namespace test {

class BallFixture : public EnvironmentFixture {
protected:
    BallFixture() {
        WriteContent("templates/Coin.template.json", R"({"name": "CoinIcon"})");
        WriteContent("templates/Label.template.json",
                     R"({"name": "Label", "position": [0, 3, 0],
                         "components": [{"$type": "TextLabel"}, {"$type": "WorldTweenLabel", "_label": "@Label"}]})");
        WriteContent("templates/HitFx.template.json", R"({"name": "HitFx"})");
    }

    // `pieces` adds the track pieces; `strength` of 100 is the ball's start.
    void Build(const std::function<void(engine::Scene&)>& pieces = {}, int32_t strength = 30) {
        StartScene("Track", [&](engine::Scene& s) {
            engine::SceneObject& mainCamera = s.CreateObject("Main Camera");
            mainCamera.SetTag("MainCamera");
            mainCamera.transform().SetPosition({0, 5, -10});
            mainCamera.AddComponent<engine::Camera>();
            uiCamera_ = &s.CreateObject("UiCamera").AddComponent<engine::Camera>();
            coinsMainCamera_ = mainCamera.GetComponent<engine::Camera>();
            camera_ = &s.CreateObject("BallCam").AddComponent<engine::VirtualCamera>();
            engine::SceneObject& swipe = s.CreateObject("Swipe");
            swipe_ = &swipe.AddComponent<Kestrum::SwipeInput>();
            swipe.SetActive(false);
            engine::SceneObject& counter = s.CreateObject("Counter");
            coins_ = &s.CreateObject("Coins").AddComponent<Client::Ui::CoinPartilces>();
            coins_->_templates = {&content_->LoadTemplate("templates/Coin.template.json")};
            coins_->_targetPositions = {&counter};
            coins_->_moveCurve = LinearCurve();
            coins_->_uiCamera = uiCamera_;
            coins_->_mainCamera = coinsMainCamera_;
            links_ = &s.CreateObject("Links").AddComponent<Kestrum::SceneLinkRegistrator>();
            links_->_typeLinks = {swipe_, coins_};
            links_->_namedLinks = {{"ball-vcam", camera_}};

            ballObject_ = &s.CreateObject("Ball");
            ballObject_->SetActive(false);
            std::vector<std::unique_ptr<engine::Polymorphic>> values;
            values.push_back(std::make_unique<Client::Ball::Health>(strength, 100));
            AddInjector(*ballObject_, std::move(values));
            view_ = &ballObject_->AddChild("View");
            if (childShells_) {
                // Two overlapping shells below the ball, none on the ball's own object.
                for (const char* name : {"ShellA", "ShellB"})
                    ballObject_->AddChild(name).AddComponent<engine::SphereCollider>().SetTrigger(true);
            } else {
                ballObject_->AddComponent<engine::SphereCollider>().SetTrigger(true);
            }
            ballObject_->AddComponent<engine::PhysicsBody>().SetKinematic(true);
            ball_ = &ballObject_->AddComponent<Client::Ball::Ball1>();
            ball_->_spanToHealth = {10, 20, 40, 20, 10};
            ball_->_bossHitForce = {1, 1.5f, 2.5f, 1.5f, 1};
            ball_->_jumpToPlatformDuration = 0.2f;
            ball_->_coinWorldTweenLabelTemplate = &content_->LoadTemplate("templates/Label.template.json");
            ball_->_bossCollisionFxTemplate = &content_->LoadTemplate("templates/HitFx.template.json");
            if (pieces) pieces(s);
        });
        ballObject_->SetActive(true);
    }
    // Launches the ball onto a platform at the origin and waits for it to land there, rolling.
    void Launch() {
        ball_->JumpToPlatform({0, 0, 0});
        StepSeconds(0.25f);
        ASSERT_EQ(ball_->state(), Client::Ball::Ball1::State::Move);
    }
    // A trigger box across the track at `z`, with an injector as the track's pieces have from their track.
    static engine::SceneObject& Piece(engine::Scene& s, const std::string& name, float z) {
        engine::SceneObject& piece = s.CreateObject(name);
        piece.AddComponent<SharedObject>();
        piece.transform().SetPosition({0, 1, z});
        AddBox(piece, {3, 2, 0.2f}, true);
        return piece;
    }
    int32_t strength() const { return ball_->GetHealth().current(); }

    engine::Camera* uiCamera_ = nullptr;
    engine::Camera* coinsMainCamera_ = nullptr;
    engine::VirtualCamera* camera_ = nullptr;
    Kestrum::SwipeInput* swipe_ = nullptr;
    Client::Ui::CoinPartilces* coins_ = nullptr;
    Kestrum::SceneLinkRegistrator* links_ = nullptr;
    engine::SceneObject* ballObject_ = nullptr;
    engine::SceneObject* view_ = nullptr;
    bool childShells_ = false;
    Client::Ball::Ball1* ball_ = nullptr;
};

}  // namespace test
