/*
 * Declares the view of a single skin slot, which holds references to its parts but no skin data.
 * The popup listens to its two buttons and pushes in the state, texts and icon.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"

namespace Client::Controllers {

// The view of one skin in the skins popup: its icon and one of four looks.
class UiSkinsPopupSlot final : public engine::Component {
public:
    // A new value also needs its own object switched in SetState and a pair in EnumNames.
    enum class State : int32_t { Open = 0, ClosedLevel = 1, ClosedMoney = 2, Selected = 3 };

    // Required when a price is shown: ClosedMoney_SetCoin uses it without a null check.
    engine::Ref<engine::TextLabel> _closedMoney_CoinLabel;
    engine::Ref<engine::Button> _closedMoney_Button;
    engine::Ref<engine::Button> _openState_Button;
    // All of these get the same sprite, so several looks can each carry the icon; an empty list
    // simply shows none.
    std::vector<engine::Ref<engine::UiImage>> _iconImages;
    // This and the next three are the objects for the four states; SetState turns on the one that
    // matches and needs all four assigned.
    engine::Ref<engine::SceneObject> _openState;
    engine::Ref<engine::SceneObject> _closedLevelState;
    engine::Ref<engine::SceneObject> _closedMoneyState;
    engine::Ref<engine::SceneObject> _selectedState;
    // Says what opens a closed skin that is not for sale ("LEVEL 6"); optional.
    engine::Ref<engine::TextLabel> _closedLevel_Label;

    static void Reflect(engine::FieldList<UiSkinsPopupSlot>& f) {
        f.Add("_closedMoney_CoinLabel", &UiSkinsPopupSlot::_closedMoney_CoinLabel)
            .Add("_closedMoney_Button", &UiSkinsPopupSlot::_closedMoney_Button)
            .Add("_openState_Button", &UiSkinsPopupSlot::_openState_Button)
            .Add("_iconImages", &UiSkinsPopupSlot::_iconImages)
            .Add("_openState", &UiSkinsPopupSlot::_openState)
            .Add("_closedLevelState", &UiSkinsPopupSlot::_closedLevelState)
            .Add("_closedMoneyState", &UiSkinsPopupSlot::_closedMoneyState)
            .Add("_selectedState", &UiSkinsPopupSlot::_selectedState)
            .Add("_closedLevel_Label", &UiSkinsPopupSlot::_closedLevel_Label);
    }

    void SetState(State state);
    void ClosedMoney_SetCoin(const std::string& text);
    void ClosedLevel_SetText(const std::string& text);
    void SetIcon(const std::string& sprite);

    // Both button getters dereference their reference, so the buttons must be assigned before the
    // popup adds its listeners.
    engine::Button& closedMoney_Button() const { return *_closedMoney_Button; }
    engine::Button& openState_Button() const { return *_openState_Button; }
    State state() const { return _state; }

private:
    // Only records the last SetState. The initial Open switches no object, so what is visible may
    // differ until the first call.
    State _state = State::Open;
};

// Pairs each state with its name, in the order of the values. The literals decay to plain
// character pointers, giving all pairs one type, which std::array needs to deduce its own.
constexpr auto EnumNames(UiSkinsPopupSlot::State) {
    using S = UiSkinsPopupSlot::State;
    return std::array{std::pair{S::Open, "Open"}, std::pair{S::ClosedLevel, "ClosedLevel"},
                      std::pair{S::ClosedMoney, "ClosedMoney"}, std::pair{S::Selected, "Selected"}};
}

}  // namespace Client::Controllers
