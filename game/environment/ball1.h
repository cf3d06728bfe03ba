#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_world.h"
#include "framework/fsm/behaviour.h"
#include "framework/links/link.h"
#include "framework/motion/swipe_input.h"
#include "framework/motion/tweener.h"
#include "game/environment/health.h"

namespace Client::Ui {
class CoinPartilces;
}
namespace Client::Characters {
class PlayerCharacter;
}
namespace Client::Environment {
class BallFinish;
class Boss;
}  // namespace Client::Environment

namespace Client::Ball {

class Coin;

// The struck ball: flies onto the track, rolls down it steered by swipes, jumps onto the rack, waits for the
// second strike and knocks the boss down with a force that grows with its strength.
class Ball1 final : public engine::Component {
public:
    enum class State { None = 0, JumpToPlatform = 1, Move = 2, JumpToRack = 3, HitBoss = 4 };

    struct StateData {
        engine::Ref<Environment::BallFinish> ballFinish;
        glm::vec3 vector1{0};
        int32_t spanIndex = 0;
    };

    // The ball's own movement on the track: forward along +z, sideways after the swipes within the track's
    // width, up and down under its own gravity, sliding along walls found by two sideways rays.
    class MoveBehaviour final : public Kestrum::Behaviour {
    public:
        // Not a layer mask anyone would choose: marks that the shared mask is still to be picked.
        static constexpr uint32_t kUnchosenMask = 2147483647u;
        static constexpr float kRayLift = 0.3f;   // the rays start this far above and ahead of the last goal
        static constexpr float kRayReach = 0.4f;  // plus the sideways move
        static constexpr float kWallGap = 0.45f;  // kept between the goal and a wall

        float _moveForwardSpeed = 1;
        float _moveSideSensitivity = 1;
        float _moveSmooth = 4;
        float _gravity = -10;
        float _trackWidth = 1.1f;
        float _velocityY = 0;
        float _positionY = 0;
        float _groundPositionY = 0;
        static inline uint32_t _layerMask = kUnchosenMask;

        void SetMoveForwardSpeed(float value) { _moveForwardSpeed = value; }
        float velocityY() const { return _velocityY; }
        void SetVelocityY(float value) { _velocityY = value; }
        float groundPositionY() const { return _groundPositionY; }
        void SetGroundPositionY(float value) { _groundPositionY = value; }
        glm::vec3 goalPosition() const { return _goalPosition; }

        void Awake(IInjector& injector) override;

        static void Reflect(engine::FieldList<MoveBehaviour>& f) {
            f.Add("_moveSideSensitivity", &MoveBehaviour::_moveSideSensitivity)
                .Add("_moveSmooth", &MoveBehaviour::_moveSmooth)
                .Add("_gravity", &MoveBehaviour::_gravity)
                .Add("_trackWidth", &MoveBehaviour::_trackWidth);
        }

    protected:
        void Enter() override;
        void Update() override;

    private:
        glm::vec3 AvoidWallPosition(const glm::vec3& prevPosition, const glm::vec3& newPosition);
        float DeltaTime() const;

        Kestrum::Link<engine::Transform> _transform;
        Kestrum::Link<Kestrum::SwipeInput> _swipeInput;
        engine::PhysicsWorld* _physics = nullptr;  // the walls' world; the engine owns it for the process
        glm::vec3 _goalPosition{0};
    };

    static constexpr int kCameraPriority = 11;
    static constexpr float kRackLiftMin = 0.2f, kRackLiftMax = 1;  // rack height blend, halved
    static constexpr float kRackJumpHeight = 1, kRackJumpDuration = 0.8f;
    static constexpr float kToBossDuration = 0.1f, kBounceDuration = 0.15f;
    static constexpr float kFxLifetime = 5;
    static constexpr int32_t kMinBossForce = 10;

    std::vector<int32_t> _spanToHealth;
    std::vector<float> _bossHitForce;
    MoveBehaviour _moveBehaviour;
    float _speedMax = 4;
    float _speedMin = 0.5f;
    float _moveHeight = 1;
    float _jumpToPlatformDuration = 2.3f;
    engine::Ref<engine::Template> _coinWorldTweenLabelTemplate;
    engine::Ref<engine::Template> _bossCollisionFxTemplate;

    static void Reflect(engine::FieldList<Ball1>& f) {
        f.Add("_spanToHealth", &Ball1::_spanToHealth)
            .Add("_bossHitForce", &Ball1::_bossHitForce)
            .Add("_moveBehaviour", &Ball1::_moveBehaviour)
            .Add("_speedMax", &Ball1::_speedMax)
            .Add("_speedMin", &Ball1::_speedMin)
            .Add("_moveHeight", &Ball1::_moveHeight)
            .Add("_jumpToPlatformDuration", &Ball1::_jumpToPlatformDuration)
            .Add("_coinWorldTweenLabelTemplate", &Ball1::_coinWorldTweenLabelTemplate)
            .Add("_bossCollisionFxTemplate", &Ball1::_bossCollisionFxTemplate);
    }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void JumpToPlatform(glm::vec3 point);
    void SetHealthWithSpan(int32_t spanId);
    Health& GetHealth() { return *_health; }
    void AddDrag(int32_t value);
    void AddBoost(int32_t value);
    void Jump(float force);
    void OnCoinCollision(Coin& coin);

    State state() const { return _state; }
    MoveBehaviour& moveBehaviour() { return _moveBehaviour; }

    // The speed along the track for a normalized strength (clamped to [0, 1]).
    static float ForwardSpeed(float speedMin, float speedMax, float normalized);
    // The multiplier × strength, rounded half to even, at least kMinBossForce.
    static int32_t BossForce(float product);

private:
    void SetState(State state);
    void JumpToPlatform_Enter();
    void Move_Enter();
    void Move_Update();
    void Move_Exit();
    void JumpToRack_Enter();
    void JumpToRack_OnPlayerCharacterComplete(int32_t spanIndex);
    void JumpToRack_OnTweenToBossComplete();
    // The entry of `table` for a meter zone; a zone outside it is clamped to the table, with a warning.
    template <class T>
    T ZoneEntry(const std::vector<T>& table, int32_t zone, const char* tableName) const;

    Kestrum::Link<Kestrum::SwipeInput> _swipeInput;
    Kestrum::Link<engine::VirtualCamera> _camera;
    Kestrum::Link<Health> _health;
    Kestrum::Link<Characters::PlayerCharacter> _playerCharacter;
    Kestrum::Link<Ui::CoinPartilces> _coinPartilces;
    Kestrum::Link<Environment::Boss> _boss;
    StateData _stateData;
    State _state = State::None;
    std::optional<Kestrum::Tweener::TransformPosition> _position;  // the world position the short moves tween
};

constexpr auto EnumNames(Ball1::State) {
    using S = Ball1::State;
    return std::array{std::pair{S::None, "None"}, std::pair{S::JumpToPlatform, "JumpToPlatform"},
                      std::pair{S::Move, "Move"}, std::pair{S::JumpToRack, "JumpToRack"},
                      std::pair{S::HitBoss, "HitBoss"}};
}

}  // namespace Client::Ball
