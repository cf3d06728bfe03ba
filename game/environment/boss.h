#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animation_controller.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_body.h"
#include "framework/links/link.h"
#include "game/services/game_shared_data.h"

namespace Client::Environment {

class FinishRanges;

// The character beyond the rack that the struck ball knocks onto the scored ranges. It falls as a rag doll
// and, once its hips have stayed nearly still long enough, writes the level's reward and finishes it.
class Boss final : public engine::Component {
public:
    enum class State { Wait = 0, Falling = 1, Complete = 2 };

    static constexpr int kCameraPriority = 12;
    static constexpr float kRestSpeed = 0.1f;  // units per second below which the hips count as still
    static constexpr int32_t kRewardPerRange = 100;

    engine::Ref<engine::SceneObject> _ballHitPoint;
    engine::Ref<engine::AnimationController> _animator;
    float _jumpForce = 10;
    float _jumpDuration = 5;
    float _toSleepDuration = 0.5f;

    static void Reflect(engine::FieldList<Boss>& f) {
        f.Add("_ballHitPoint", &Boss::_ballHitPoint)
            .Add("_animator", &Boss::_animator)
            .Add("_jumpForce", &Boss::_jumpForce)
            .Add("_jumpDuration", &Boss::_jumpDuration)
            .Add("_toSleepDuration", &Boss::_toSleepDuration);
    }

    engine::Transform& ballHitPoint() const { return _ballHitPoint->transform(); }
    engine::AnimationController& GetAnimator() const { return *_animator; }
    // Something else (a loot box's routine) ends the level: the rest still writes the reward, not `finished`.
    void HoldFinish() { _finishHeld = true; }
    glm::vec3 GetVelocity() const;
    void BeginFall(int32_t force);
    State state() const { return _state; }
    // Whether the tap that bounces the falling boss is still unused.
    bool hasJump() const { return _hasJump; }

    // The scene may send "OnFallComplete" (an animation event, say) to float the boss.
    static void RegisterMessages(engine::MessageList& messages);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnFallComplete();
    void ToRaggdoll(const glm::vec3& velocity);
    void AddRagdollVelocity(const glm::vec3& value);
    engine::PhysicsBody* HipsBody() const;

    Kestrum::Link<engine::VirtualCamera> _bossVcam;
    Kestrum::Link<FinishRanges> _finishRanges;
    Kestrum::Link<GameSharedData> _gameSharedData;
    State _state = State::Wait;
    float _timer1 = 0;
    bool _hasJump = false;
    bool _finishHeld = false;
};

constexpr auto EnumNames(Boss::State) {
    using S = Boss::State;
    return std::array{std::pair{S::Wait, "Wait"}, std::pair{S::Falling, "Falling"},
                      std::pair{S::Complete, "Complete"}};
}

}  // namespace Client::Environment
