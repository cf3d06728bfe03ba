/*
 * Collects named callbacks and calls them when the report is written, so each section shows its
 * value at that moment rather than at registration.
 */
#include "engine/report/run_report.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace engine {

void RunReport::AddSection(std::string name, Section write) {
    // A replaced section keeps its original place in the report; only new names go to the end.
    auto same = std::find_if(sections_.begin(), sections_.end(), [&](const auto& s) { return s.first == name; });
    if (same != sections_.end())
        same->second = std::move(write);
    else
        sections_.emplace_back(std::move(name), std::move(write));
}

void RunReport::WriteSections(Json& report) const {
    for (const auto& [name, write] : sections_) {
        try {
            report[name] = write();
        } catch (const std::exception& e) {
            log::Error("report section \"{}\" failed: {}", name, e.what());
            report[name] = nullptr;
        }
    }
}

// An empty result means that no query was registered, which differs from a query that answers 0.
std::optional<uint64_t> RunReport::levelsFinished() const {
    if (!levelsFinished_) return std::nullopt;
    return levelsFinished_();
}

}  // namespace engine
