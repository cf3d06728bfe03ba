#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace Client {

// The meters' milestones on the engine's timeline, named by the meter's object; nothing without a timeline.
void RecordMeterShow(const engine::Component& meter);
void RecordMeterStop(const engine::Component& meter, int32_t zone);

}  // namespace Client
