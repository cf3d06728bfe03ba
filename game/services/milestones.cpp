/*
 * Passes gameplay events to the timeline and prepares float values for reports.
 */
#include "game/services/milestones.h"

#include <fmt/format.h>

#include <string>

#include "engine/report/timeline.h"

namespace Client {

void RecordMilestone(engine::Engine& engine, std::string_view event, engine::Json fields) {
    if (auto* timeline = engine.Find<engine::Timeline>()) timeline->Record(event, std::move(fields));
}

double ReportedFloat(float value) {
    // The text is the shortest that reads back as the same float.
    return std::stod(fmt::format("{}", value));
}

}  // namespace Client
