/*
 * Keeps which slots are open and their watchRvCount, and stores both as one JSON record under
 * _saveKey. Load and Save match entries to slots by position, and ApplyLevelForOpenState opens
 * slots on top of the loaded state.
 */
#include "game/services/slots_model.h"

#include <algorithm>

#include "game/services/settings_access.h"

namespace Client {

void SlotsModel::Load() {
    SaveStruct record;
    if (!ReadStoredRecord(Settings(*this), _saveKey, record)) {
        // Without a readable record the slots are reset, so state already in the asset does not
        // carry over.
        for (Slot& slot : _slotModels) {
            slot.isOpen = false;
            slot.watchRvCount = 0;
        }
        return;
    }
    // Each array is limited on its own, so a short one leaves the remaining slots as they were.
    const size_t opens = std::min(_slotModels.size(), record.isOpenArray.size());
    for (size_t i = 0; i < opens; ++i) _slotModels[i].isOpen = record.isOpenArray[i];
    const size_t views = std::min(_slotModels.size(), record.watchRvCount.size());
    for (size_t i = 0; i < views; ++i) _slotModels[i].watchRvCount = record.watchRvCount[i];
}

void SlotsModel::Save() {
    SaveStruct record;
    for (const Slot& slot : _slotModels) {
        record.isOpenArray.push_back(slot.isOpen);
        record.watchRvCount.push_back(slot.watchRvCount);
    }
    Settings(*this).SetString(_saveKey, engine::RecordToJson(record));
}

void SlotsModel::ApplyLevelForOpenState(int levelNumber) {
    // Slots with a money price are left alone. A slot with neither price nor level requirement
    // opens at level 0 already.
    for (Slot& slot : _slotModels)
        if (slot.unlockMoney <= 0 && slot.unlockLevel <= levelNumber) slot.isOpen = true;
}

}  // namespace Client

KESTRUM_REGISTER(Client::SlotsModel, engine::DataAsset, "SlotsModel")
KESTRUM_REGISTER(Client::SlotsModel::Slot, Client::SlotsModel::Slot, "SlotsModel.Slot")
KESTRUM_REGISTER(Client::SlotsModel::SaveStruct, Client::SlotsModel::SaveStruct, "SlotsModel.SaveStruct")
