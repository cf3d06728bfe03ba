#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "framework/links/link.h"
#include "game/environment/boss.h"

namespace Client::Ui {

// Shows its hint while the level's boss falls and the one tap that bounces it is still unused, so the player
// hears of the bounce while it can be had.
class UiBossHopHint final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _hint;

    static void Reflect(engine::FieldList<UiBossHopHint>& f) { f.Add("_hint", &UiBossHopHint::_hint); }

    // The boss is spawned with the level, before the run's screen first shows.
    void OnEnable() override;
    void Update() override;

private:
    Kestrum::Link<Environment::Boss> _boss;  // absent in a level without one
};

}  // namespace Client::Ui
