#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
constexpr auto EnumNames(ProgressionStatus) {
    return std::array{std::pair{ProgressionStatus::Start, "Start"},
                      std::pair{ProgressionStatus::Complete, "Complete"},
                      std::pair{ProgressionStatus::Fail, "Fail"}};
}
const char* ToString(ProgressionStatus status);

struct ProgressionEvent {
    uint64_t frame;
    ProgressionStatus status;
    std::string name;
};

// Records progression events with the frame they came in: kept in memory for the run report and, once
// initialised, appended to a file as JSON lines {"frame":12,"status":"Start","name":"Level 1"}.
class Analytics final : public Polymorphic {
public:
    explicit Analytics(const Time& time) : time_(time) {}

    // Opens the event file for appending; only the first call does anything.
    void Initialize(const std::filesystem::path& file);
    bool initialized() const { return initialized_; }
    // An event before initialisation is kept for the report and logged as a warning, but not written.
    void NewProgressionEvent(ProgressionStatus status, std::string name);
    const std::vector<ProgressionEvent>& events() const { return events_; }
    // The report's "analytics" list: [{"frame", "status", "name"}, ...].
    Json ReportJson() const;

private:
    const Time& time_;
    bool initialized_ = false;
    std::ofstream file_;
    std::filesystem::path path_;
    std::vector<ProgressionEvent> events_;
};

// The event file in the user's data directory.
std::filesystem::path DefaultAnalyticsPath();

}  // namespace engine
