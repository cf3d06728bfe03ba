/*
 * Runs the island's part of a level's end. The landing surface first calls BeginLootBoxOpen for
 * the chests, then OnLanded, which may start the loot-box routine. That routine moves the camera,
 * spins and breaks the box, reveals a skin and finally sets the shared finished flag. The chosen
 * skin slot is passed from OnLanded through to RevealSkin, so both work on the same one.
 */
#include "game/environment/flying_island.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "framework/links/injector.h"
#include "framework/motion/rotate_animation.h"
#include "game/characters/character_view_skin.h"
#include "game/environment/boss.h"
#include "game/environment/gold_chest.h"
#include "game/environment/piece_hull.h"
#include "game/services/milestones.h"

namespace Client::Environment {

void FlyingIsland::Awake() {
    IInjector& injector = Kestrum::InjectorInParent(sceneObject());
    _flyingIslandVcam = injector.GetExternalLink<engine::VirtualCamera>("flying-island-vcam");
    _playerModel = injector.GetExternalLink<PlayerModel>();
    _gameSharedData = injector.GetExternalLink<GameSharedData>();
    _playerSkinsModel = injector.GetExternalLink<PlayerSkinsModel>();
}

void FlyingIsland::OnEnable() {
    _flyingIslandVcam->follow = _playerSkinPoint;
    _flyingIslandVcam->lookAt = _playerSkinPoint;
}

void FlyingIsland::BeginLootBoxOpen() {
    for (const auto& child : sceneObject().children())
        if (GoldChest* chest = child->GetComponent<GoldChest>()) chest->Open();
}

PlayerSkinsModel::Slot* FlyingIsland::NextClosedSkin() {
    // The model's order decides which skin comes next: with slots open, closed, closed, the second
    // is returned.
    for (int i = 0; i < _playerSkinsModel->GetCount(); ++i)
        if (!_playerSkinsModel->Get(i).isOpen) return &_playerSkinsModel->Get(i);
    return nullptr;
}

bool FlyingIsland::OnLanded(engine::SceneObject& lander) {
    if (!_lootBoxOnLanding || _lootBoxStarted) return false;
    PlayerSkinsModel::Slot* slot = NextClosedSkin();
    if (!slot) return false;
    // Set only once a closed skin is found, so a refused landing leaves the boss to end the level
    // as usual.
    _lootBoxStarted = true;
    // The routine ends the level once the skin is shown; the boss coming to rest must not end it first, but
    // the range it rests on is still the level's reward.
    if (Boss* boss = lander.GetComponentInParent<Boss>()) boss->HoldFinish();
    StartRoutine(LootBoxOpenProcess(*slot));
    return true;
}

// Takes four seconds in all: one to focus, two to spin, one to show the skin. The slot is held by
// reference across the waits, so it must stay in place in the model until RevealSkin has run.
engine::Routine FlyingIsland::LootBoxOpenProcess(PlayerSkinsModel::Slot& slot) {
    _flyingIslandVcam->priority = kCameraPriority;
    co_await engine::WaitSeconds{kFocusSeconds};
    _lootBox->GetComponent<Animations::RotateAnimation>()->SpeedTween(kSpinSpeed, kSpinSeconds,
                                                                      Kestrum::Tweener::EaseMethod::OutQuad);
    // SpeedTween is not awaited, so this wait of the same length is what keeps the box whole until
    // its spin ends.
    co_await engine::WaitSeconds{kSpinSeconds};
    BreakLootBox();
    RevealSkin(slot);
    co_await engine::WaitSeconds{kRevealSeconds};
    _gameSharedData->finished = true;
}

void FlyingIsland::BreakLootBox() {
    _lootBox->SetActive(false);
    const auto& marks = _lootBox->children();
    // The pieces appear at the box's first child, or at the box itself when it has no children.
    const engine::Transform& at = marks.empty() ? _lootBox->transform() : marks.front()->transform();
    engine::SceneObject& parts = engine().Instantiate(_lootBoxPartsTemplate->root(), at.position(), at.rotation());
    const glm::vec3 centre = parts.transform().position();
    for (const auto& piece : parts.children()) {
        auto& body = piece->AddComponent<engine::PhysicsBody>();
        piece->AddComponent<engine::MeshCollider>().SetVertices(PieceHull(*piece));
        // Only the direction counts, not the distance: offsets (0, 3, 4) and (0, 6, 8) both give a
        // velocity of (0, 3, 4) at speed 5.
        const glm::vec3 outwards = piece->transform().position() - centre;
        // A piece at the very centre has no outward direction and stays where it is.
        if (glm::length(outwards) > 0) body.SetVelocity(glm::normalize(outwards) * kPieceSpeed);
    }
}

void FlyingIsland::RevealSkin(PlayerSkinsModel::Slot& slot) {
    const std::string& skinName = slot.playerSkin()->viewName();
    const engine::Transform& point = _playerSkinPoint->transform();
    engine::SceneObject& shown =
        engine().Instantiate(_playerSkinTemplate->root(), point.position(), point.rotation());
    shown.SetName(skinName);
    if (auto* view = shown.GetComponentInChildren<Characters::CharacterViewSkin>()) view->SetSkin(skinName);
    // What is shown is what the player gets: the skin opens and stays open across restarts.
    slot.isOpen = true;
    // The new skin also becomes the player's current one, not just an unlocked choice.
    _playerModel->skinName = skinName;
    RecordMilestone(engine(), "lootbox-open", {{"skin", skinName}});
}

}  // namespace Client::Environment

KESTRUM_REGISTER(Client::Environment::FlyingIsland, engine::Component, "FlyingIsland")
