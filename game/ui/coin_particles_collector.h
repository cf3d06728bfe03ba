#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "framework/links/link.h"
#include "game/services/money.h"
#include "game/ui/coin_partilces.h"

namespace Client::Ui {

// Credits the coins that land, on the object of the CoinPartilces.
class CoinParticlesCollector final : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnCoinsAdd(int32_t obj);

private:
    Kestrum::Link<Money> _money;
    engine::Ref<CoinPartilces> particles_;
    Event<int32_t>::Token subscription_ = 0;
};

}  // namespace Client::Ui
