/*
 * Sends the collider's address as the message argument, which PlayerCharacter's handler casts back
 * to a Collider.
 */
#include "game/characters/pick_up_trigger.h"

#include "engine/physics/collider.h"

namespace Client::Characters {

void PickUpTrigger::OnTriggerEnter(engine::Collider& other) {
    _receiveObject->SendMessage("OnPickUpTriggerEnter", &other);
}

}  // namespace Client::Characters

KESTRUM_REGISTER(Client::Characters::PickUpTrigger, engine::Component, "PickUpTrigger")
