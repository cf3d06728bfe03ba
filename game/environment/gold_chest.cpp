/*
 * Opens a chest by starting the lid's turn, the effect, the coin payout and the milestone
 * together, guarded by one flag that Awake clears.
 */
#include "game/environment/gold_chest.h"

#include "engine/core/math.h"

#include "engine/core/engine.h"
#include "framework/links/injector.h"
#include "framework/motion/tweener.h"
#include "game/services/milestones.h"
#include "game/ui/coin_particles.h"

namespace Client::Environment {

void GoldChest::Awake() {
    _coinPartilces = Kestrum::InjectorInParent(sceneObject()).GetExternalLink<Ui::CoinPartilces>();
    _isOpen = false;
}

void GoldChest::Open() {
    if (_isOpen) return;
    _isOpen = true;
    const glm::quat open = engine::EulerDegrees({kLidOpenAngle, 0, 0});
    // The lid turns in its own routine over 0.4 seconds, so the effect and the coins start without
    // waiting for it.
    StartRoutine(Kestrum::Tweener::LocalRotateTo(_lid->transform(), open, kLidSeconds));
    _openFx->Play();
    _coinPartilces->Play(Ui::CoinPartilces::Space::World, transform().position(), _reward, kCoins, 0);
    RecordMilestone(engine(), "chest-open", {{"reward", _reward}});
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::GoldChest, engine::Component, "GoldChest")
