/*
 * Turns the first collision with the landing surface, whatever hits it, into one milestone, the
 * opening of the chests and then the loot-box check.
 */
#include "game/environment/flying_island_chest_opener.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/environment/flying_island.h"
#include "game/services/milestones.h"

namespace Client::Environment {

void FlyingIslandChestOpener::OnCollisionEnter(const engine::Collision& collision) {
    FlyingIsland* island = sceneObject().GetComponentInParent<FlyingIsland>();
    if (!island || _isComplete) return;
    _isComplete = true;
    RecordMilestone(engine(), "island-land", engine::Json::object());
    island->BeginLootBoxOpen();
    // The collider reference can be empty; the chests still open then, but no loot-box routine
    // starts.
    if (engine::Collider* lander = collision.collider.get()) island->OnLanded(lander->sceneObject());
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::FlyingIslandChestOpener, engine::Component, "FlyingIslandChestOpener")
