/*
 * Counts vibration pulses by name and passes them on to the device when there is one.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Haptics::Pulse(std::string_view name, float strength, float seconds) {
    if (!enabled_) return;
    auto it = counts_.find(name);
    if (it == counts_.end()) it = counts_.emplace(std::string(name), 0).first;
    ++it->second;
    // Strength 1.5 plays as 1, 0.25 seconds becomes 250 ms and a negative time becomes 0.
    if (device_)
        device_->Rumble(std::clamp(strength, 0.f, 1.f), uint32_t(std::lround(std::max(seconds, 0.f) * 1000)));
}

Json Haptics::ReportJson() const {
    Json out = Json::object();
    for (const auto& [name, count] : counts_) out[name] = count;
    return out;
}

}  // namespace engine
