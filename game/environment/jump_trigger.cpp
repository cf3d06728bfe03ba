/*
 * Makes a ball jump on entering the trigger, but only in its Move state; in other states it
 * neither jumps nor records a milestone. Every new entry counts, as no flag is kept.
 */
#include "game/environment/jump_trigger.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/environment/ball1.h"
#include "game/services/milestones.h"

namespace Client::Ball {

void JumpTrigger::OnTriggerEnter(engine::Collider& other) {
    Ball1* ball = other.sceneObject().GetComponentInParent<Ball1>();
    if (!ball || ball->state() != Ball1::State::Move) return;
    ball->Jump(_force);
    RecordMilestone(engine(), "jump", {{"force", _force}});
}

}  // namespace Client::Ball

KESTRUM_REGISTER(Client::Ball::JumpTrigger, engine::Component, "JumpTrigger")
