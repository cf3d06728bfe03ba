/*
 * Carries the ball from the first strike to the boss. The meter's zone sets its health,
 * JumpToPlatform flies it to the platform, Move runs it forward until it meets a BallFinish, and
 * JumpToRack lifts it and hands over to the character for the second strike, whose callback sends
 * it at the boss. Health links these steps: it sets the forward speed, the height at the rack and
 * the force of the boss's fall. Tween callbacks and the trigger advance the chain, while Update
 * only serves Move.
 */
#include "game/environment/ball1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "framework/links/injector.h"
#include "game/characters/player_character.h"
#include "game/environment/ball_finish.h"
#include "game/environment/boss.h"
#include "game/environment/coin.h"
#include "game/services/milestones.h"
#include "game/ui/coin_particles.h"
#include "game/ui/world_tween_label.h"

namespace Client::Ball {

// Between speeds of 4 and 10, a value of 0.5 gives 7; values outside 0 to 1 give the nearer end.
float Ball1::ForwardSpeed(float speedMin, float speedMax, float normalized) {
    return speedMin + (speedMax - speedMin) * std::clamp(normalized, 0.f, 1.f);
}

int32_t Ball1::BossForce(float product) {
    // nearbyint rounds in the default mode, to nearest with halves to even; the clamp keeps it a 32-bit int.
    const double rounded = std::nearbyint(static_cast<double>(product));
    // The clamp works in double because a float cannot hold INT32_MAX: it would round up to
    // 2147483648, which does not fit an int32_t.
    return static_cast<int32_t>(std::clamp(rounded, double{kMinBossForce}, double{INT32_MAX}));
}

void Ball1::Awake() {
    IInjector& injector = Kestrum::InjectorOf(sceneObject());
    _camera = injector.GetExternalLink<engine::VirtualCamera>("ball-vcam");
    _swipeInput = injector.GetExternalLink<Kestrum::SwipeInput>();
    _health = injector.GetInternalLink<Health>();
    _playerCharacter = injector.GetExternalLink<Characters::PlayerCharacter>();
    _boss = injector.GetExternalLink<Environment::Boss>();
    _coinPartilces = injector.GetExternalLink<Ui::CoinPartilces>();
    _moveBehaviour.Awake(injector);
    // Wraps the transform for the boss tweens, which dereference it, so it has to exist before the
    // rack is reached.
    _position.emplace(transform());
}

void Ball1::Update() {
    if (_state == State::Move) Move_Update();
}

// Looks up a meter zone and pulls it into the table's range: with three entries, zone 5 reads
// entry 2 and zone -1 reads entry 0.
template <class T>
T Ball1::ZoneEntry(const std::vector<T>& table, int32_t zone, const char* tableName) const {
    // An empty table has no entry to fall back on, and its last index of -1 would give the clamp
    // an invalid range.
    if (table.empty()) throw std::out_of_range(std::string("the ball's ") + tableName + " has no entries");
    const int32_t last = static_cast<int32_t>(table.size()) - 1;
    if (zone < 0 || zone > last) {
        engine::log::Warning("meter zone {} is outside the ball's {} (0..{}); zone {} is used", zone,
                             tableName, last, std::clamp(zone, 0, last));
        zone = std::clamp(zone, 0, last);
    }
    return table[static_cast<size_t>(zone)];
}

// Enters the new state before leaving Move, so JumpToRack_Enter runs while `_state` is still Move.
// The "ball-state" milestone comes last, after those that the Enter method records.
void Ball1::SetState(State state) {
    switch (state) {
        case State::JumpToPlatform:
            JumpToPlatform_Enter();
            break;
        case State::Move:
            Move_Enter();
            break;
        case State::JumpToRack:
            JumpToRack_Enter();
            break;
        case State::None:
        case State::HitBoss:
            break;
    }
    if (_state == State::Move) Move_Exit();
    _state = state;
    RecordMilestone(engine(), "ball-state", {{"state", engine::EnumName(state)}});
}

void Ball1::JumpToPlatform(glm::vec3 point) {
    // Accepted from None alone, so a repeated call cannot restart the flight.
    if (_state != State::None) return;
    _stateData.vector1 = point;
    SetState(State::JumpToPlatform);
}

void Ball1::SetHealthWithSpan(int32_t spanId) {
    const int32_t strength = ZoneEntry(_spanToHealth, spanId, "_spanToHealth");
    // Only the current health changes; the maximum is passed back in as it was.
    _health->Reset(strength, _health->max());
    RecordMilestone(engine(), "ball-strength",
                    {{"zone", spanId}, {"strength", _health->current()}, {"max", _health->max()}});
}

void Ball1::AddDrag(int32_t value) {
    _health->Take(value);
}

void Ball1::AddBoost(int32_t value) {
    _health->Heal(value);
}

void Ball1::Jump(float force) {
    // In the other states the move piece is not run, so the jump is dropped.
    if (_state == State::Move) _moveBehaviour.SetVelocityY(force);
}

void Ball1::JumpToPlatform_Enter() {
    _camera->priority = kCameraPriority;
    _camera->follow = &sceneObject();
    _camera->lookAt = &sceneObject();
    // Aims above the platform by the same `_moveHeight` that Move_Enter uses for the ground: with
    // a point at height 2 and a move height of 0.5, both give 2.5 and the hand-over has no step.
    const glm::vec3 target = _stateData.vector1 + glm::vec3(0, _moveHeight, 0);
    const glm::vec3 gravity = engine().Get<engine::PhysicsWorld>().gravity();
    StartRoutine(Kestrum::Tweener::GravityTween(transform(), target, gravity, _jumpToPlatformDuration,
                                                [this] { SetState(State::Move); }));
}

void Ball1::Move_Enter() {
    _moveBehaviour.SetGroundPositionY(_moveHeight + _stateData.vector1.y);
    _moveBehaviour.SetEnabled(true);
    _swipeInput->sceneObject().SetActive(true);
}

void Ball1::Move_Update() {
    // Computed anew on each run because drag and boost change the health on the way, and set
    // before Run so that it counts in this frame.
    _moveBehaviour.SetMoveForwardSpeed(ForwardSpeed(_speedMin, _speedMax, _health->normalized()));
    _moveBehaviour.Run();
}

void Ball1::Move_Exit() {
    _moveBehaviour.SetEnabled(false);
    _swipeInput->sceneObject().SetActive(false);
}

void Ball1::OnTriggerEnter(engine::Collider& other) {
    // Once the ball has left Move, further triggers are ignored, so the rack sequence starts once
    // per run.
    if (_state != State::Move) return;
    Environment::BallFinish* finish = other.sceneObject().GetComponentInParent<Environment::BallFinish>();
    if (!finish) return;
    // Stored before the switch, because JumpToRack_Enter dereferences it without a test.
    _stateData.ballFinish = finish;
    SetState(State::JumpToRack);
}

void Ball1::JumpToRack_Enter() {
    RecordMilestone(engine(), "rack", engine::Json::object());
    Environment::BallFinish& finish = *_stateData.ballFinish;
    // The lift is half of a height interpolated by health: with limits of 2 and 6, half health
    // gives a height of 4 and a lift of 2.
    const float lift = 0.5f * (kRackLiftMin + (kRackLiftMax - kRackLiftMin) * _health->normalized());
    StartRoutine(Kestrum::Tweener::JumpToPointTween(transform(),
                                                    finish.rackPoint().position() + glm::vec3(0, lift, 0),
                                                    kRackJumpHeight, kRackJumpDuration));
    // The character walks from point 0 to point 1 while the ball jumps. The callback captures this
    // ball, which must still exist when the strike reports its zone.
    _playerCharacter->BeginDriveBall2(
        finish.GetCharacterPoint(0).position(), finish.GetCharacterPoint(1).position(),
        [this](int32_t spanIndex) { JumpToRack_OnPlayerCharacterComplete(spanIndex); });
}

void Ball1::JumpToRack_OnPlayerCharacterComplete(int32_t spanIndex) {
    // Kept for the end of the flight, where it selects the hit force.
    _stateData.spanIndex = spanIndex;
    StartRoutine(Kestrum::Tweener::MoveToPoint(*_position, _boss->ballHitPoint().position(), kToBossDuration,
                                               Kestrum::Tweener::EaseMethod::Linear,
                                               [this] { JumpToRack_OnTweenToBossComplete(); }));
    engine::Transform* hips = _boss->GetAnimator().hipsBone();
    if (!hips) throw std::runtime_error("the boss's animation controller has no hips bone");
    engine::SceneObject& fx = engine().Instantiate(_bossCollisionFxTemplate->root(), transform().position(),
                                                   glm::quat(1, 0, 0, 0), &hips->sceneObject());
    // Puts the effect at the hips in place of the ball's position given above; as their child, it
    // follows the boss.
    fx.transform().SetLocalPosition(glm::vec3(0));
    engine().Destroy(fx, kFxLifetime);
}

void Ball1::JumpToRack_OnTweenToBossComplete() {
    // The rebound starts from wherever the ball is now, going 2 up and 5 back along z, and runs
    // beside the boss's fall.
    StartRoutine(Kestrum::Tweener::MoveToPoint(*_position, transform().position() + glm::vec3(0, 2, -5),
                                               kBounceDuration, Kestrum::Tweener::EaseMethod::Linear));
    // The zone's factor is multiplied by the remaining health: 1.5 times 7 is 10.5, which
    // BossForce rounds to the even 10 if the minimum allows it.
    const float product = ZoneEntry(_bossHitForce, _stateData.spanIndex, "_bossHitForce") *
                          static_cast<float>(_health->current());
    const int32_t force = BossForce(product);
    RecordMilestone(engine(), "boss-fall", {{"force", force}, {"product", product}});
    _boss->BeginFall(force);
    engine::log::Info("{}", product);
}

void Ball1::OnCoinCollision(Coin& coin) {
    engine::SceneObject& label = engine().Instantiate(_coinWorldTweenLabelTemplate->root(), &sceneObject());
    label.transform().SetLocalPosition({0, 1, 0});
    if (auto* text = label.GetComponent<Ui::WorldTweenLabel>()) text->SetText("+1");
    RecordMilestone(engine(), "coin", engine::Json::object());
    // Plays at the first child's world position, so the ball needs at least one child.
    _coinPartilces->Play(Ui::CoinPartilces::Space::World, transform().GetChild(0).position(), 1, 1, 0);
    coin.Destroy();
}

}  // namespace Client::Ball

KESTRUM_REGISTER(Client::Ball::Ball1, engine::Component, "Ball1")
