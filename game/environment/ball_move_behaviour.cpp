/*
 * Moves the ball along the track by keeping a goal position apart from the visible one. Each
 * Update integrates gravity, shifts the goal sideways by the swipe and forward by speed, corrects
 * it against walls, then writes the transform. Height and forward position follow the goal at
 * once, while x trails behind it. Enter must run first, since it seeds the goal and picks the
 * shared ray mask.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "framework/links/injector.h"
#include "game/environment/ball1.h"

namespace Client::Ball {

void Ball1::MoveBehaviour::Awake(IInjector& injector) {
    _transform = injector.GetInternalLink<engine::Transform>();
    _swipeInput = injector.GetExternalLink<Kestrum::SwipeInput>();
    _physics = _transform->sceneObject().engine().Find<engine::PhysicsWorld>();
}

void Ball1::MoveBehaviour::Enter() {
    // The mask is static, so the first Enter of any instance resolves the layer for all of them.
    if (_layerMask == kUnchosenMask) _layerMask = engine::LayerMaskOf("Default");
    const glm::vec3 position = _transform->position();
    _goalPosition = {position.x, _groundPositionY, position.z};
}

float Ball1::MoveBehaviour::DeltaTime() const {
    return _transform->sceneObject().engine().time().deltaTime;
}

void Ball1::MoveBehaviour::Update() {
    // Velocity changes before position: from 5 at gravity -10, a 0.1 s step gives velocity 4 and a
    // rise of 0.4.
    _velocityY += DeltaTime() * _gravity;
    _positionY += _velocityY * DeltaTime();
    if (_groundPositionY > _positionY) {
        _positionY = _groundPositionY;
        _velocityY = 0;
    }
    const float x = std::clamp(_goalPosition.x + _swipeInput->direction().x * _moveSideSensitivity,
                               -_trackWidth, _trackWidth);
    const glm::vec3 candidate{x, _positionY, _goalPosition.z + _moveForwardSpeed * DeltaTime()};
    _goalPosition = AvoidWallPosition(_goalPosition, candidate);
    const glm::vec3 position = _transform->position();
    // At a smoothing of 4 and a 0.02 s frame, x closes 8% of the gap. The cap at 1 keeps a long
    // frame from overshooting the goal.
    const float weight = std::clamp(_moveSmooth * DeltaTime(), 0.f, 1.f);
    _transform->SetPosition(
        {position.x + (_goalPosition.x - position.x) * weight, _goalPosition.y, _goalPosition.z});
}

glm::vec3 Ball1::MoveBehaviour::AvoidWallPosition(const glm::vec3& prevPosition,
                                                  const glm::vec3& newPosition) {
    float x = newPosition.x;
    if (_physics) {
        const glm::vec3 origin{prevPosition.x, prevPosition.y + kRayLift, prevPosition.z + kRayLift};
        engine::RaycastHit hit;
        const float leftReach =
            kRayReach + (newPosition.x < prevPosition.x ? std::abs(prevPosition.x - newPosition.x) : 0);
        // A hit on the left settles x and the right ray is not cast.
        if (_physics->Raycast(origin, {-1, 0, 0}, leftReach, _layerMask, hit)) {
            x = hit.point.x + kWallGap * hit.normal.x;
        } else {
            const float rightReach = kRayReach + (x > prevPosition.x ? std::abs(x - prevPosition.x) : 0);
            // Moving from x 0 to 0.5 gives a reach of 0.9; a wall at 0.8 facing left then puts x
            // at 0.8 - 0.45 = 0.35.
            if (_physics->Raycast(origin, {1, 0, 0}, rightReach, _layerMask, hit))
                x = hit.point.x + kWallGap * hit.normal.x;
        }
    }
    return {x, newPosition.y, newPosition.z};
}

}  // namespace Client::Ball
