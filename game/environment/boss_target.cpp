/*
 * Turns the boss's entry into the trigger into loose pieces, a coin payout and a milestone, then
 * removes the target. Awake must have fetched the coin effect by then, and OnEnable re-arms the
 * one-hit flag.
 */
#include "game/environment/boss_target.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "framework/links/injector.h"
#include "game/environment/boss.h"
#include "game/environment/piece_hull.h"
#include "game/services/milestones.h"
#include "game/ui/coin_particles.h"

namespace Client::Environment {

void BossTarget::Awake() {
    _coinPartilces = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<Ui::CoinPartilces>();
}

void BossTarget::OnEnable() {
    _complete = false;
}

void BossTarget::OnTriggerEnter(engine::Collider& other) {
    Boss* boss = other.sceneObject().GetComponentInParent<Boss>();
    if (!boss || _complete) return;
    // Set before any work, so another of the boss's colliders entering the trigger cannot pay the
    // reward again.
    _complete = true;
    const engine::SceneObject& original = _physicPartsTemplate->root();
    engine::SceneObject& pieces =
        engine().Instantiate(original, transform().position(), original.transform().rotation());
    const glm::vec3 velocity = boss->GetVelocity();
    engine::Random& random = engine().random();
    for (const auto& child : pieces.children()) {
        auto& body = child->AddComponent<engine::PhysicsBody>();
        child->AddComponent<engine::MeshCollider>().SetVertices(PieceHull(*child));
        // Each piece keeps the boss's direction at its own share of the speed: 0.2 times 0.9 to
        // 1.1, so a boss at 30 gives pieces between 5.4 and 6.6.
        body.SetVelocity(velocity * kPieceSpeedShare *
                         random.Range(1 - kPieceSpeedSpread, 1 + kPieceSpeedSpread));
        body.SetAngularVelocity(random.OnUnitSphere());
    }
    _coinPartilces->Play(Ui::CoinPartilces::Space::World, transform().position(), _reward, kCoins, 0);
    RecordMilestone(engine(), "target-smash", {{"reward", _reward}});
    engine().Destroy(sceneObject());
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::BossTarget, engine::Component, "BossTarget")
