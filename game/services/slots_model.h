/*
 * Keeps a list of unlock slots and opens them by level, with a reflected record type for their
 * stored state. SaveStruct carries open flags and watched video counts as lists, while thresholds
 * and prices stay in the slots alone.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/core/reflect.h"
#include "game/services/so_save.h"
#include "game/services/stored_record.h"
#include "game/services/unlock_slot.h"

namespace Client {

// Unlock slots without skins, selection or experience.
class SlotsModel final : public engine::DataAsset, public ISoSave {
public:
    class Slot final : public UnlockSlot {
    public:
        // The shared helper is instantiated with Slot, so the fields inherited from UnlockSlot are
        // listed as Slot's own.
        static void Reflect(engine::FieldList<Slot>& f) { ReflectSlotFields(f); }
    };

    class SaveStruct final : public engine::Polymorphic {
    public:
        std::vector<bool> isOpenArray;
        std::vector<int32_t> watchRvCount;

        static void Reflect(engine::FieldList<SaveStruct>& f) {
            f.Add("isOpenArray", &SaveStruct::isOpenArray).Add("watchRvCount", &SaveStruct::watchRvCount);
        }
    };

    std::string _saveKey;
    std::vector<Slot> _slotModels;

    static void Reflect(engine::FieldList<SlotsModel>& f) {
        f.Add("_saveKey", &SlotsModel::_saveKey).Add("_slotModels", &SlotsModel::_slotModels);
    }

    // An index outside the list throws std::out_of_range; a negative one does too, since the cast
    // turns it into a huge size_t.
    Slot& Get(int i) { return _slotModels.at(static_cast<size_t>(i)); }
    int GetCount() const { return static_cast<int>(_slotModels.size()); }

    void Load() override;
    void Save() override;
    // Opens every slot that is not sold for money and whose level has been reached.
    void ApplyLevelForOpenState(int levelNumber);
};

}  // namespace Client
