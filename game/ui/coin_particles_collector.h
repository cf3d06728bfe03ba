#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "framework/links/link.h"
#include "game/services/money.h"
#include "game/ui/coin_particles.h"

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
    engine::Ref<CoinPartilces> _particles;
    Event<int32_t>::Token _subscription = 0;
};

}  // namespace Client::Ui
