#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "framework/links/link.h"
#include "game/services/money.h"
#include "game/services/player_skins_model.h"
#include "game/ui/ui_skins_popup_slot.h"

namespace Client::Characters {
class PlayerCharacter;
}

namespace Client::Controllers {

// The skins screen: one slot view per skin of the skins model, in model order. The i-th child of
// `_content` stands for slot i, so `_content` holds nothing but the slot views.
class UiSkinsPopup final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _content;
    engine::Ref<engine::Template> _slotTemplate;
    // The slot views fill rows of `_columns` cells, `_cellStep` apart, from the template's own place.
    int32_t _columns = 2;
    glm::vec2 _cellStep{440, -300};

    static void Reflect(engine::FieldList<UiSkinsPopup>& f) {
        f.Add("_content", &UiSkinsPopup::_content)
            .Add("_slotTemplate", &UiSkinsPopup::_slotTemplate)
            .Add("_columns", &UiSkinsPopup::_columns)
            .Add("_cellStep", &UiSkinsPopup::_cellStep);
    }
    // The interface's buttons send "Show" and "Hide".
    static void RegisterMessages(engine::MessageList& messages);

    void Awake() override;
    void Start() override;

    void Show();
    void Hide();

private:
    void UiUpdate();
    void SlotOnMoneyClick(const UiSkinsPopupSlot& view);
    void SlotOnOpenClick(const UiSkinsPopupSlot& view);
    // The model slot a view stands for, or null (with a warning) when the list and the model are out of step.
    PlayerSkinsModel::Slot* SlotOf(const UiSkinsPopupSlot& view, int& index);

    Kestrum::Link<PlayerSkinsModel> _playerSkinsModel;
    Kestrum::Link<Money> _money;
    Kestrum::Link<Characters::PlayerCharacter> _playerCharacter;
};

}  // namespace Client::Controllers
