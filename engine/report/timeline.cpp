#include "engine/report/timeline.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

void Timeline::Record(std::string_view event, Json fields) {
    if (fields.is_null()) fields = Json::object();
    if (!fields.is_object()) fields = Json{{"value", std::move(fields)}};
    events_.push_back(TimelineEvent{time_.frameCount, std::string(event), std::move(fields)});
    if (events_.size() > capacity_) {
        events_.pop_front();
        ++dropped_;
    }
    for (const auto& listener : listeners_) {
        try {
            listener(events_.back());
        } catch (const std::exception& e) {
            log::Error("timeline listener failed on \"{}\": {}", event, e.what());
        }
    }
}

Json Timeline::ReportJson() const {
    Json list = Json::array();
    for (const auto& e : events_) {
        Json entry = {{"frame", e.frame}, {"event", e.event}};
        for (const auto& [key, value] : e.fields.items()) entry[key] = value;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace engine
