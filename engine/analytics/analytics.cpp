/*
 * Keeps each progression event in memory and, once a file is open, appends it there as one line of
 * JSON. The report and the file share EventJson, so both describe an event the same way.
 */
#include "engine/analytics/analytics.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/settings/user_data.h"

namespace engine {
namespace {

Json EventJson(const ProgressionEvent& e) {
    return Json{{"frame", e.frame}, {"status", ToString(e.status)}, {"name", e.name}};
}

}  // namespace

const char* ToString(ProgressionStatus status) {
    for (const auto& [value, name] : EnumNames(status))
        if (value == status) return name;
    return "Unknown";
}

void Analytics::Initialize(const std::filesystem::path& file) {
    if (initialized_) return;
    // Set even if opening fails below, so a later call does not try another file.
    initialized_ = true;
    path_ = file;
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    file_.open(file, std::ios::app | std::ios::binary);
    if (!file_)
        log::Error("analytics file '{}' cannot be opened; events are kept for the report only",
                   file.string());
}

void Analytics::NewProgressionEvent(ProgressionStatus status, std::string name) {
    // Stored before any check, so the report has events that never reach the file.
    events_.push_back({time_.frameCount, status, std::move(name)});
    const ProgressionEvent& e = events_.back();
    if (!initialized_) {
        log::Warning("analytics event {} \"{}\" before the client was initialised; not written",
                     ToString(status), e.name);
        return;
    }
    if (!file_) return;
    // Invalid UTF-8 in a name is replaced instead of throwing, and the flush hands over each line
    // at once.
    file_ << EventJson(e).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    // The stream stays failed after this, so later events return above and the error is logged
    // once.
    if (!file_) log::Error("analytics file '{}' could not be written", path_.string());
}

Json Analytics::ReportJson() const {
    Json out = Json::array();
    for (const auto& e : events_) out.push_back(EventJson(e));
    return out;
}

std::filesystem::path DefaultAnalyticsPath() {
    return UserDataDirectory() / "analytics.jsonl";
}

}  // namespace engine
