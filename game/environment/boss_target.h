#pragma once
#include <cstdint>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "framework/links/link.h"

namespace Client::Ui {
class CoinPartilces;
}

namespace Client::Environment {

// A breakable reward on the ranges: the flying boss smashes it into pieces and coins fly to the counter.
class BossTarget final : public engine::Component {
public:
    static constexpr float kPieceSpeedShare = 0.2f;
    static constexpr float kPieceSpeedSpread = 0.1f;  // each piece's share varies by this much either way
    static constexpr int32_t kCoins = 8;

    engine::Ref<engine::Template> _physicPartsTemplate;
    int32_t _reward = 40;

    static void Reflect(engine::FieldList<BossTarget>& f) {
        f.Add("_physicPartsTemplate", &BossTarget::_physicPartsTemplate).Add("_reward", &BossTarget::_reward);
    }

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _complete = false;
    Kestrum::Link<Ui::CoinPartilces> _coinPartilces;
};

}  // namespace Client::Environment
