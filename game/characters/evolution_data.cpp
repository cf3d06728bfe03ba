/*
 * Maps a score to a level by walking the running total of the table's entries.
 */
#include "game/characters/evolution_data.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Client::Characters {

int32_t EvolutionData::GetLevelIndex(int32_t scores) const {
    // Summed in 64 bits, so large 32-bit entries do not overflow the total.
    int64_t sum = 0;
    for (size_t i = 0; i < _list.size(); ++i) {
        sum += _list[i];
        // Entries 10, 20, 30 give totals 10, 30, 60: score 10 is still level 0, 11 is level 1, and
        // 61 falls through to the last, 2.
        if (sum >= scores) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(_list.size()) - 1;
}

void EvolutionData::WarnNegativeEntries(const char* name, const char* owner) const {
    if (std::any_of(_list.begin(), _list.end(), [](int32_t v) { return v < 0; }))
        engine::log::Warning("evolution table \"{}\" of {} has negative entries; its levels may go backwards",
                             name, owner);
}

}  // namespace Client::Characters

KESTRUM_REGISTER(Client::Characters::EvolutionData, Client::Characters::EvolutionData,
                 "PlayerCharacter.EvolutionData")
