#include "game/services/milestones.h"

#include "engine/report/timeline.h"

namespace Client {

void RecordMilestone(engine::Engine& engine, std::string_view event, engine::Json fields) {
    if (auto* timeline = engine.Find<engine::Timeline>()) timeline->Record(event, std::move(fields));
}

}  // namespace Client
