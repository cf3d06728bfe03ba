#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_label.h"
#include "framework/links/link.h"
#include "game/services/level_interfaces.h"
#include "game/services/money.h"

namespace Client::Controllers {

// Shows "LEVEL n" when enabled.
class UiLevelLabel final : public engine::Component {
public:
    engine::Ref<engine::TextLabel> _label;

    static void Reflect(engine::FieldList<UiLevelLabel>& f) { f.Add("_label", &UiLevelLabel::_label); }

    void Awake() override;
    void OnEnable() override;

private:
    Kestrum::Link<IGameLevel> _gameLevel;
};

// Shows the coin count, rewriting the label only when the amount changed; a rise punches the label when its
// object has a UiPunch.
class UiMoney final : public engine::Component {
public:
    engine::Ref<engine::TextLabel> _label;

    static void Reflect(engine::FieldList<UiMoney>& f) { f.Add("_label", &UiMoney::_label); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Kestrum::Link<Money> _money;
    int32_t _cache = -1;
};

}  // namespace Client::Controllers
