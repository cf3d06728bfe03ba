#pragma once
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "framework/links/link.h"

namespace Client::Ui {
class CoinPartilces;
}

namespace Client::Ball {

// A coin on the track: the ball that touches it shows "+1" and sends one coin to the counter.
class Coin final : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Destroy();

    // The scene may send "OnTweenComplete" (the end of an authored tween) to fly the coin without a ball.
    static void RegisterMessages(engine::MessageList& messages);

private:
    void OnTweenComplete();

    Kestrum::Link<Ui::CoinPartilces> _coinPartilces;
    bool _triggerActive = false;
};

}  // namespace Client::Ball
