#pragma once
#include <glm/vec3.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"
#include "framework/links/link.h"
#include "game/services/game_shared_data.h"
#include "game/services/player_model.h"
#include "game/services/player_skins_model.h"

namespace Client::Environment {

// An island past the far end of the ranges. A landing opens its gold chests; on a loot-box island the
// landing then spins and breaks the loot box, reveals the next closed skin, opens it and ends the level.
class FlyingIsland final : public engine::Component {
public:
    static constexpr int kCameraPriority = 13;
    static constexpr float kFocusSeconds = 1;
    static constexpr float kSpinSeconds = 2;
    static constexpr glm::vec3 kSpinSpeed{0, 500, 0};
    static constexpr float kPieceSpeed = 5;
    static constexpr float kRevealSeconds = 1;

    engine::Ref<engine::SceneObject> _lootBox;
    engine::Ref<engine::Template> _lootBoxPartsTemplate;
    engine::Ref<engine::SceneObject> _playerSkinPoint;
    engine::Ref<engine::Template> _playerSkinTemplate;
    bool _lootBoxOnLanding = false;

    static void Reflect(engine::FieldList<FlyingIsland>& f) {
        f.Add("_lootBox", &FlyingIsland::_lootBox)
            .Add("_lootBoxPartsTemplate", &FlyingIsland::_lootBoxPartsTemplate)
            .Add("_playerSkinPoint", &FlyingIsland::_playerSkinPoint)
            .Add("_playerSkinTemplate", &FlyingIsland::_playerSkinTemplate)
            .Add("_lootBoxOnLanding", &FlyingIsland::_lootBoxOnLanding);
    }

    void Awake() override;
    void OnEnable() override;

    // Opens every gold chest that is a direct child of the island.
    void BeginLootBoxOpen();
    // Something landed on the island after its chests opened. On a loot-box island with a closed skin left,
    // the loot-box routine takes over the end of the level from the landed boss. True when it started.
    bool OnLanded(engine::SceneObject& lander);
    // The skin the loot box reveals: the first closed slot in model order, or null when all are open.
    PlayerSkinsModel::Slot* NextClosedSkin();

private:
    engine::Routine LootBoxOpenProcess(PlayerSkinsModel::Slot& slot);
    void BreakLootBox();
    void RevealSkin(PlayerSkinsModel::Slot& slot);

    Kestrum::Link<engine::VirtualCamera> _flyingIslandVcam;
    Kestrum::Link<PlayerModel> _playerModel;
    Kestrum::Link<GameSharedData> _gameSharedData;
    Kestrum::Link<PlayerSkinsModel> _playerSkinsModel;
    bool _lootBoxStarted = false;
};

}  // namespace Client::Environment
