/*
 * Plays the two strikes as routines that SetState starts. Both switch the navigation agent off,
 * show the meter, wait until it completes and then play the strike animation. The first passes the
 * meter's zone to the ball as its strength and sends it to the platform; the second walks to the
 * end point first and reports the zone through the stored callback.
 */
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "framework/motion/tweener.h"
#include "game/characters/character_view_optional_objects.h"
#include "game/characters/player_character.h"
#include "game/environment/ball1.h"

namespace Client::Characters {

engine::Routine PlayerCharacter::DriveBallProcess() {
    CharacterViewOptionalObjects* optionalObjects =
        sceneObject().GetComponentInChildren<CharacterViewOptionalObjects>();
    _navMeshAgent->SetEnabled(false);
    _animator->CrossFade("Baseball Idle", kCrossFadeSeconds);
    // The stick is gone for the rest of the level.
    _joystick->sceneObject().SetActive(false);
    _uiArcSpan->Show();
    _uiArcSpan->Play();
    // The optional objects may be absent; the strike then goes on without swapping the putter for
    // the bat.
    if (optionalObjects) {
        engine::SceneObject* part = nullptr;
        if (optionalObjects->TryFind("PutterSpine", part)) part->SetActive(false);
        if (optionalObjects->TryFind("bat", part)) part->SetActive(true);
    }
    while (!_uiArcSpan->isCompleted()) co_await engine::NextFrame{};
    _animator->CrossFade("BaseballStrike", kCrossFadeSeconds);
    // The ball appears beside the bat, scaled with the character; it is created, and fetches its links, now.
    engine::Transform& ball = _ball->transform();
    // The offset is in the character's frame: at scale 2 and without rotation, it becomes (1.2, 2,
    // 0.6) from the character.
    ball.SetPositionAndRotation(transform().TransformPoint(kBallStrikePoint), glm::quat(1, 0, 0, 0));
    ball.sceneObject().SetActive(true);
    // Has to follow the activation, because it uses the health link that the ball's Awake fetches.
    _ball->SetHealthWithSpan(_uiArcSpan->GetMarkerPositionId());
    // The 0.3 second turn and the 0.67 second wait add up: the ball leaves about 0.97 seconds
    // after the strike animation starts.
    co_await Kestrum::Tweener::RotateTo(transform(), glm::quat(1, 0, 0, 0), kTurnBackSeconds);
    co_await engine::WaitSeconds{kStrikeDelaySeconds};
    _ball->JumpToPlatform(_ballJumpPoint->transform().position());
    engine::SceneObject& fx = engine().Instantiate(
        _ballHitFxTemplate->root(), ball.position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    engine().Destroy(fx, kHitFxSeconds);
}

void PlayerCharacter::DriveBall2_Enter() {
    // The end point is passed by value, so the routine keeps its own copy across its waits. The
    // transform and animator are references and must outlive it.
    StartRoutine(DriveBall2Process(transform(), *_animator, _stateData.vector1));
}

engine::Routine PlayerCharacter::DriveBall2Process(engine::Transform& transform,
                                                   engine::AnimationController& animator,
                                                   glm::vec3 endPoint) {
    const glm::vec3 position = transform.position();
    const glm::vec3 flat(endPoint.x - position.x, 0, endPoint.z - position.z);
    // Normalizing a zero vector would divide by zero, so it is kept as it is and tested again
    // below.
    const glm::vec3 dir = glm::length(flat) > 0 ? glm::normalize(flat) : flat;
    _navMeshAgent->SetEnabled(false);
    animator.CrossFade("Walk", kCrossFadeSeconds);
    // An end point straight above or below leaves no direction to face: the character keeps its own.
    const glm::quat facing =
        glm::length(dir) > 0 ? engine::LookRotation(dir, engine::kUp) : transform.rotation();
    // The distance includes height, although the facing ignores it. From 3.5 units away, the walk
    // covers 3 units in about a second and stops half a unit short.
    while (glm::distance(transform.position(), endPoint) > kWalkArrival) {
        const float dt = engine().time().deltaTime;
        transform.SetRotation(engine::RotateTowards(transform.rotation(), facing, kWalkTurnDegrees * dt));
        transform.SetPosition(engine::MoveTowards(transform.position(), endPoint, kWalkSpeed * dt));
        co_await engine::NextFrame{};
    }
    animator.CrossFade("Baseball Idle", kCrossFadeSeconds);
    _uiArcSpan->Show();
    _uiArcSpan->Play();
    while (!_uiArcSpan->isCompleted()) co_await engine::NextFrame{};
    animator.CrossFade("BaseballStrike", kCrossFadeSeconds);
    co_await engine::WaitSeconds{kReportDelaySeconds};
    // Calling an empty std::function would throw, hence the test.
    if (_stateData.callback1) _stateData.callback1(_uiArcSpan->GetMarkerPositionId());
}

}  // namespace Client::Characters
