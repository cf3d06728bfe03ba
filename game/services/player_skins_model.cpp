/*
 * Keeps the open state of the skin slots, the worn slot and the experience, and stores them as one
 * JSON record under _saveKey. The worn slot is an index, -1 for none, which the methods that set
 * it keep inside the slot list. ApplyLevelForOpenState opens slots that have a positive
 * unlockLevel, and the queries after it walk those slots in list order to measure the progress
 * from the last open one to the next closed one.
 */
#include "game/services/player_skins_model.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/services/settings_access.h"

namespace Client {

PlayerSkinsModel::Slot* PlayerSkinsModel::selected() {
    // The index is not checked against the list here. The pointer leads into the vector, so it is
    // valid only until _slotModels is resized.
    return _selectedIndex < 0 ? nullptr : &_slotModels[static_cast<size_t>(_selectedIndex)];
}

void PlayerSkinsModel::SetSelected(const Slot* slot) {
    // Starting from none makes null or a foreign pointer clear the selection; a copy of a slot
    // does not match, since addresses are compared.
    _selectedIndex = -1;
    for (size_t i = 0; i < _slotModels.size(); ++i)
        if (&_slotModels[i] == slot) _selectedIndex = static_cast<int>(i);
}

void PlayerSkinsModel::ResetToFirstRun() {
    // The first slot is worn even though the loop below closes it.
    _selectedIndex = _slotModels.empty() ? -1 : 0;
    _experience = 0;
    for (Slot& slot : _slotModels) {
        slot.isOpen = false;
        slot.watchRvCount = 0;
    }
}

void PlayerSkinsModel::Load() {
    SaveStruct record;
    if (!ReadStoredRecord(Settings(*this), _saveKey, record)) {
        ResetToFirstRun();
        return;
    }
    _experience = record.experience;
    // The stored arrays may be shorter or longer than the slot list. With 6 slots and 4 stored
    // flags, slots 4 and 5 keep the state they had.
    const size_t opens = std::min(_slotModels.size(), record.isOpenArray.size());
    for (size_t i = 0; i < opens; ++i) _slotModels[i].isOpen = record.isOpenArray[i];
    const size_t views = std::min(_slotModels.size(), record.watchRvCount.size());
    for (size_t i = 0; i < views; ++i) _slotModels[i].watchRvCount = record.watchRvCount[i];
    // Checked before it is taken over, because selected() indexes with it directly; -1 is a valid
    // stored value.
    if (record.selectedId < -1 || record.selectedId >= GetCount()) {
        engine::log::Warning("stored \"{}\" selects slot {} of {}; no skin is selected", _saveKey,
                             record.selectedId, GetCount());
        _selectedIndex = -1;
    } else {
        _selectedIndex = record.selectedId;
    }
}

void PlayerSkinsModel::Save() {
    SaveStruct record;
    // State is stored by position, so reordering _slotModels would give saved progress to other
    // skins.
    for (const Slot& slot : _slotModels) {
        record.isOpenArray.push_back(slot.isOpen);
        record.watchRvCount.push_back(slot.watchRvCount);
    }
    record.experience = _experience;
    record.selectedId = _selectedIndex;
    Settings(*this).SetString(_saveKey, engine::RecordToJson(record));
}

// Only opens slots and never closes one, so a lower level number later takes nothing away.
void PlayerSkinsModel::ApplyLevelForOpenState(int levelNumber) {
    for (Slot& slot : _slotModels)
        if (slot.unlockLevel > 0 && levelNumber >= slot.unlockLevel) slot.isOpen = true;
}

bool PlayerSkinsModel::IsAllExperienceSlotsOpen() const {
    // Also true when no slot opens by level.
    return std::all_of(_slotModels.begin(), _slotModels.end(),
                       [](const Slot& s) { return s.unlockLevel <= 0 || s.isOpen; });
}

int PlayerSkinsModel::GetLastOpenSlotId() const {
    // The last slot is the one with the highest position, not the one opened most recently.
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Slot& s = _slotModels[static_cast<size_t>(i)];
        if (s.unlockLevel > 0 && s.isOpen) return i;
    }
    return -1;
}

int PlayerSkinsModel::GetNextOpenSlotId() const {
    // Starts at 0 when no level slot is open, since -1 + 1 is 0. A closed slot before the last
    // open one is not found.
    for (int i = GetLastOpenSlotId() + 1; i < GetCount(); ++i) {
        const Slot& s = _slotModels[static_cast<size_t>(i)];
        if (s.unlockLevel > 0 && !s.isOpen) return i;
    }
    return -1;
}

PlayerSkinsModel::Slot* PlayerSkinsModel::GetLastOpenSlot() {
    const int id = GetLastOpenSlotId();
    return id < 0 ? nullptr : &_slotModels[static_cast<size_t>(id)];
}

PlayerSkinsModel::Slot* PlayerSkinsModel::GetNextOpenSlot() {
    const int id = GetNextOpenSlotId();
    return id < 0 ? nullptr : &_slotModels[static_cast<size_t>(id)];
}

int PlayerSkinsModel::GetSlotExperience(int id) const {
    int sum = 0;
    // With unlock levels 3, 5 and 8, id 1 gives 3 + 5 = 8. An id of -1 gives 0, and one past the
    // list throws from at().
    for (int i = 0; i <= id; ++i) sum += _slotModels.at(static_cast<size_t>(i)).unlockLevel;
    return sum;
}

float PlayerSkinsModel::GetSlotExperienceForOpenNextElementNormalized(int offset, int levelNumber) const {
    if (IsAllExperienceSlotsOpen()) return 0;
    const int last = GetLastOpenSlotId();
    const int next = GetNextOpenSlotId();
    if (last == -1) return 0;
    // Reached when the level slots still closed all lie before the last open one.
    if (next == -1) return 1;
    // With unlock levels 3 and 5 and only the first open, offset 0 at level 4 gives 4 / (8 - 3) =
    // 0.8. The result is not clamped, so level 6 gives 1.2.
    return static_cast<float>(offset + levelNumber) /
           static_cast<float>(GetSlotExperience(next) - GetSlotExperience(last));
}

}  // namespace Client

KESTRUM_REGISTER(Client::PlayerSkin, engine::DataAsset, "PlayerSkin")
KESTRUM_REGISTER(Client::PlayerSkinsModel, engine::DataAsset, "PlayerSkinsModel")
KESTRUM_REGISTER(Client::PlayerSkinsModel::Slot, Client::PlayerSkinsModel::Slot, "PlayerSkinsModel.Slot")
KESTRUM_REGISTER(Client::PlayerSkinsModel::SaveStruct, Client::PlayerSkinsModel::SaveStruct,
                 "PlayerSkinsModel.SaveStruct")
