#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/core/reflect.h"
#include "game/services/player_skin.h"
#include "game/services/so_save.h"
#include "game/services/stored_record.h"
#include "game/services/unlock_slot.h"

namespace Client {

// The character's skins as unlock slots: which are open, which one is worn, and how far the player is
// towards the next skin that opens by level.
class PlayerSkinsModel final : public engine::DataAsset, public ISoSave {
public:
    class Slot final : public UnlockSlot {
    public:
        engine::Ref<PlayerSkin> _playerSkin;

        PlayerSkin* playerSkin() const { return _playerSkin.get(); }
        bool NeedOpenWithLevel() const { return unlockLevel > 0; }

        static void Reflect(engine::FieldList<Slot>& f) {
            ReflectSlotFields(f);
            f.Add("_playerSkin", &Slot::_playerSkin);
        }
    };

    // The stored record.
    class SaveStruct final : public engine::Polymorphic {
    public:
        std::vector<bool> isOpenArray;
        std::vector<int32_t> watchRvCount;
        int32_t experience = 0;
        int32_t selectedId = -1;

        static void Reflect(engine::FieldList<SaveStruct>& f) {
            f.Add("isOpenArray", &SaveStruct::isOpenArray)
                .Add("watchRvCount", &SaveStruct::watchRvCount)
                .Add("experience", &SaveStruct::experience)
                .Add("selectedId", &SaveStruct::selectedId);
        }
    };

    std::string _saveKey;
    std::vector<Slot> _slotModels;

    static void Reflect(engine::FieldList<PlayerSkinsModel>& f) {
        f.Add("_saveKey", &PlayerSkinsModel::_saveKey).Add("_slotModels", &PlayerSkinsModel::_slotModels);
    }

    Slot& Get(int i) { return _slotModels.at(static_cast<size_t>(i)); }
    int GetCount() const { return static_cast<int>(_slotModels.size()); }

    // The worn skin's slot, or null.
    Slot* selected();
    // `slot` must be one of this model's slots (by identity); anything else selects none.
    void SetSelected(const Slot* slot);
    int32_t experience() const { return _experience; }

    void Load() override;
    void Save() override;

    void ApplyLevelForOpenState(int levelNumber);
    bool IsAllExperienceSlotsOpen() const;
    int GetLastOpenSlotId() const;
    int GetNextOpenSlotId() const;
    // Null when there is no such slot.
    Slot* GetLastOpenSlot();
    Slot* GetNextOpenSlot();
    int GetSlotExperience(int id) const;
    float GetSlotExperienceForOpenNextElementNormalized(int offset, int levelNumber) const;

private:
    void ResetToFirstRun();

    int _selectedIndex = -1;
    int32_t _experience = 0;
};

}  // namespace Client
