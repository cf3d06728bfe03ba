#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/fx/particle_effect.h"
#include "framework/links/link.h"

namespace Client::Ui {
class CoinPartilces;
}

namespace Client::Environment {

// A chest on the flying island: its lid swings open, its effect plays and its coins fly to the counter.
class GoldChest final : public engine::Component {
public:
    static constexpr float kLidSeconds = 0.4f;
    static constexpr float kLidOpenAngle = -131;  // degrees about the lid's local x
    static constexpr int32_t kCoins = 8;

    engine::Ref<engine::SceneObject> _lid;
    engine::Ref<engine::ParticleEffect> _openFx;
    int32_t _reward = 100;

    static void Reflect(engine::FieldList<GoldChest>& f) {
        f.Add("_lid", &GoldChest::_lid).Add("_openFx", &GoldChest::_openFx).Add("_reward", &GoldChest::_reward);
    }

    void Awake() override;
    // Opens the chest once; later calls are ignored, so a chest never pays twice.
    void Open();
    bool isOpen() const { return _isOpen; }

private:
    Kestrum::Link<Ui::CoinPartilces> _coinPartilces;
    bool _isOpen = false;
};

}  // namespace Client::Environment
