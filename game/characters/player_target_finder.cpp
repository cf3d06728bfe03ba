/*
 * Keeps the target it found while that object is active and searches by tag again otherwise;
 * hasTarget goes through the same lookup before measuring the distance.
 */
#include "game/characters/player_target_finder.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"

namespace Client::Characters {

Kestrum::Fsm2::Behaviours::Ai::IAiTarget* PlayerTargetFinder::target() {
    if (!_target.isAlive()) _target.object = _seeker->engine().FindWithTag(_targetTag);
    return _target.object ? &_target : nullptr;
}

bool PlayerTargetFinder::hasTarget() {
    const auto* seen = target();
    if (!Kestrum::Fsm2::Behaviours::Ai::AiTargetExtension::IsAlive(seen)) return false;
    const glm::vec3 offset = seen->position() - _seeker->transform().position();
    // Height is dropped: an offset of (3, 10, 0) counts as 3, within a view distance of 4.
    return glm::length(glm::vec2(offset.x, offset.z)) <= _viewDistance;
}

KESTRUM_REGISTER(Client::Characters::PlayerTargetFinder, Client::Characters::PlayerTargetFinder,
                 "PlayerTargetFinder")

}  // namespace Client::Characters
