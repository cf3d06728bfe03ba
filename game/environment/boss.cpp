/*
 * Throws the boss towards a point set by the hit force and scores where it comes to rest.
 * BeginFall turns the animated character into a rag doll and raises its camera's priority. Update
 * then accepts one tap for an extra hop and times how long the hips stay slow. Once that lasts
 * long enough, it writes the results to the shared game data and freezes the bodies.
 */
#include "game/environment/boss.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "framework/links/injector.h"
#include "framework/motion/ballistics_extension.h"
#include "game/environment/finish_ranges.h"
#include "game/services/milestones.h"

namespace Client::Environment {

void Boss::Awake() {
    IInjector& injector = Kestrum::InjectorOf(sceneObject());
    _bossVcam = injector.GetExternalLink<engine::VirtualCamera>("boss-vcam");
    _finishRanges = injector.GetExternalLink<FinishRanges>();
    _gameSharedData = injector.GetExternalLink<GameSharedData>();
}

void Boss::OnEnable() {
    _hasJump = true;
    // The camera is aimed already on enabling, but its priority is raised only in BeginFall.
    _bossVcam->follow = _ballHitPoint;
    _bossVcam->lookAt = _ballHitPoint;
}

glm::vec3 Boss::GetVelocity() const {
    const engine::PhysicsBody* body = sceneObject().GetComponentInChildren<engine::PhysicsBody>(true);
    return body ? body->velocity() : glm::vec3(0);
}

// Null when the rig has no hips bone or that bone carries no body; Update then skips the frame.
engine::PhysicsBody* Boss::HipsBody() const {
    engine::Transform* hips = _animator->hipsBone();
    return hips ? hips->sceneObject().GetComponent<engine::PhysicsBody>() : nullptr;
}

void Boss::BeginFall(int32_t force) {
    _state = State::Falling;
    // The force becomes the z coordinate of a point in the finish ranges, so a stronger hit means
    // a target further along that axis.
    const glm::vec3 target = _finishRanges->GetWorldPoint({0, 0, static_cast<float>(force)});
    engine::Transform* hips = _animator->hipsBone();
    const glm::vec3 from = hips ? hips->position() : transform().position();
    const glm::vec3 gravity = engine().Get<engine::PhysicsWorld>().gravity();
    // The launch velocity is solved from the hips, or from the boss's own position without them,
    // for a flight of _jumpDuration under the world's gravity.
    ToRaggdoll(Kestrum::BallisticsExtension::GetVelocity(from, target, gravity, _jumpDuration));
    _bossVcam->priority = kCameraPriority;
}

void Boss::ToRaggdoll(const glm::vec3& velocity) {
    // Animation goes off before the bodies turn dynamic, so the two do not both drive the bones.
    _animator->SetEnabled(false);
    for (engine::PhysicsBody* body : sceneObject().GetComponentsInChildren<engine::PhysicsBody>(true)) {
        body->SetKinematic(false);
        body->SetVelocity(velocity);
    }
}

void Boss::AddRagdollVelocity(const glm::vec3& value) {
    // Adding the same amount to each body lifts the doll as a whole and keeps the motion it
    // already had.
    for (engine::PhysicsBody* body : sceneObject().GetComponentsInChildren<engine::PhysicsBody>(true))
        body->SetVelocity(body->velocity() + value);
}

void Boss::RegisterMessages(engine::MessageList& messages) {
    messages.emplace_back("OnFallComplete", [](engine::Component& c, engine::Object*) {
        static_cast<Boss&>(c).OnFallComplete();
    });
}

void Boss::OnFallComplete() {
    _animator->CrossFade("Floating", 0.25f);
}

void Boss::Update() {
    if (_state != State::Falling) return;
    engine::PhysicsBody* hips = HipsBody();
    if (!hips) return;
    if (_hasJump && engine().input().pointerWentDown()) {
        _hasJump = false;
        AddRagdollVelocity({0, _jumpForce, 0});
        RecordMilestone(engine(), "boss-hop", engine::Json::object());
    }
    // Written as a negation so that a NaN speed also counts as moving. One fast frame restarts the
    // whole wait.
    if (!(glm::length(hips->velocity()) < kRestSpeed)) {
        _timer1 = 0;
        return;
    }
    _timer1 += engine().time().deltaTime;
    if (_timer1 > _toSleepDuration) {
        if (!_finishHeld) _gameSharedData->finished = true;
        const int32_t range = _finishRanges->GetRangeId(hips->transform().position());
        // The 64-bit product cannot overflow: range 7 pays 700, while range 30,000,000 would be
        // capped at INT32_MAX.
        _gameSharedData->reward =
            static_cast<int32_t>(std::clamp<int64_t>(int64_t{range} * kRewardPerRange, INT32_MIN, INT32_MAX));
        // Leaving Falling makes later Updates return at once, so the reward and milestone are
        // written once per fall.
        _state = State::Complete;
        // At rest the rag doll holds its pose: nothing would move it any more, yet the simulation would
        // run its joints and contacts on until the bodies fell asleep.
        for (engine::PhysicsBody* body : sceneObject().GetComponentsInChildren<engine::PhysicsBody>(true))
            body->SetKinematic(true);
        RecordMilestone(engine(), "boss-rest", {{"range", range}, {"reward", _gameSharedData->reward}});
    }
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::Boss, engine::Component, "Boss")
