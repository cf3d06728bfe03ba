/*
 * Builds a grid of skin slots, keeps their looks in step with the skins model and handles buying
 * and selecting. Awake fetches the links, Start creates the views once and hooks up their buttons,
 * and UiUpdate redraws them all from the model. A click finds its model slot through SlotOf,
 * changes the model, records a milestone and calls UiUpdate again. The order of the children of
 * _content is the only tie between a view and its slot.
 */
#include "game/ui/ui_skins_popup.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "framework/links/injector.h"
#include "game/characters/player_character.h"
#include "game/services/milestones.h"

namespace Client::Controllers {

void UiSkinsPopup::RegisterMessages(engine::MessageList& messages) {
    messages.emplace_back("Show", [](engine::Component& c, engine::Object*) { static_cast<UiSkinsPopup&>(c).Show(); });
    messages.emplace_back("Hide", [](engine::Component& c, engine::Object*) { static_cast<UiSkinsPopup&>(c).Hide(); });
}

void UiSkinsPopup::Awake() {
    IInjector& injector = Kestrum::InjectorInParent(sceneObject());
    _playerSkinsModel = injector.GetExternalLink<PlayerSkinsModel>();
    _money = injector.GetExternalLink<Money>();
    _playerCharacter = injector.GetExternalLink<Characters::PlayerCharacter>();
}

void UiSkinsPopup::Start() {
    for (int i = 0; i < _playerSkinsModel->GetCount(); ++i) {
        engine::SceneObject& copy = engine().Instantiate(_slotTemplate->root(), _content.get());
        copy.SetName(fmt::format("Slot{}", i));
        if (auto* rect = copy.GetComponent<engine::RectTransform>()) {
            // At least one column, so the division and remainder below never use zero. With 2
            // columns and a step of (440, -300), slot 3 lands in cell (1, 1), moved by (440,
            // -300).
            const int columns = std::max(1, _columns);
            const glm::vec2 cell(static_cast<float>(i % columns), static_cast<float>(i / columns));
            rect->SetAnchoredPosition(rect->anchoredPosition() + cell * _cellStep);
        }
        const engine::Ref<UiSkinsPopupSlot> view(copy.GetComponent<UiSkinsPopupSlot>());
        // The handlers hold a copy of the view reference, not an index; SlotOf looks the index up
        // at the click.
        view->openState_Button().onClick().AddListener([this, view] { SlotOnOpenClick(*view); });
        view->closedMoney_Button().onClick().AddListener([this, view] { SlotOnMoneyClick(*view); });
    }
    UiUpdate();
}

void UiSkinsPopup::Show() {
    sceneObject().SetActive(true);
}

void UiSkinsPopup::Hide() {
    sceneObject().SetActive(false);
}

void UiSkinsPopup::UiUpdate() {
    const auto& views = _content->children();
    // Stops at the shorter of the model and the child list, so neither is read past its end.
    for (int i = 0; i < _playerSkinsModel->GetCount() && i < static_cast<int>(views.size()); ++i) {
        UiSkinsPopupSlot& view = *views[static_cast<size_t>(i)]->GetComponent<UiSkinsPopupSlot>();
        PlayerSkinsModel::Slot& slot = _playerSkinsModel->Get(i);
        view.SetIcon(slot.playerSkin()->sprite());
        // Compared by address, so the model has to return its own stored slot, not a copy. This
        // test comes before isOpen, or a selected skin that is open would get the Open look.
        // Likewise, a slot that needs both money and a level shows its price.
        if (&slot == _playerSkinsModel->selected()) {
            view.SetState(UiSkinsPopupSlot::State::Selected);
        } else if (slot.isOpen) {
            view.SetState(UiSkinsPopupSlot::State::Open);
        } else if (slot.NeedOpenWithMoney()) {
            view.SetState(UiSkinsPopupSlot::State::ClosedMoney);
            view.ClosedMoney_SetCoin(fmt::format("{}", slot.unlockMoney));
        } else {
            view.SetState(UiSkinsPopupSlot::State::ClosedLevel);
            view.ClosedLevel_SetText(slot.NeedOpenWithLevel() ? fmt::format("LEVEL {}", slot.unlockLevel)
                                                              : std::string("LOCKED"));
        }
    }
}

// Finds the child that is the view's own scene object and uses its position as the model index.
// `index` is written even when the result is null: -1 for a view not among the children, or a
// position past the model's end.
PlayerSkinsModel::Slot* UiSkinsPopup::SlotOf(const UiSkinsPopupSlot& view, int& index) {
    const auto& views = _content->children();
    index = -1;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i].get() == &view.sceneObject()) index = static_cast<int>(i);
    if (index < 0 || index >= _playerSkinsModel->GetCount()) {
        engine::log::Warning("skins popup: slot view {} of {} has no skin in the model of {}; click ignored",
                             index, views.size(), _playerSkinsModel->GetCount());
        return nullptr;
    }
    return &_playerSkinsModel->Get(index);
}

void UiSkinsPopup::SlotOnMoneyClick(const UiSkinsPopupSlot& view) {
    int index = -1;
    PlayerSkinsModel::Slot* slot = SlotOf(view, index);
    // The payment is tried last, so a missing slot or a price of zero or less never reaches the
    // money.
    if (!slot || slot->unlockMoney <= 0 || !_money->TakeIfIsSufices(slot->unlockMoney)) return;
    slot->isOpen = true;
    // Recorded after the payment, so the balance is what remains.
    RecordMilestone(engine(), "skin-bought",
                    {{"slot", index}, {"price", slot->unlockMoney}, {"balance", _money->amount()}});
    UiUpdate();
}

void UiSkinsPopup::SlotOnOpenClick(const UiSkinsPopupSlot& view) {
    int index = -1;
    PlayerSkinsModel::Slot* slot = SlotOf(view, index);
    if (!slot || !slot->isOpen) return;
    // ApplySkin takes no skin argument, so the selection is set in the model before the call.
    _playerSkinsModel->SetSelected(slot);
    _playerCharacter->ApplySkin();
    RecordMilestone(engine(), "skin-selected", {{"slot", index}, {"skin", slot->playerSkin()->viewName()}});
    // All views are refreshed, not just the clicked one, because the previously selected slot has
    // to lose its Selected look.
    UiUpdate();
}

}  // namespace Client::Controllers

KESTRUM_REGISTER(Client::Controllers::UiSkinsPopup, engine::Component, "UiSkinsPopup")
