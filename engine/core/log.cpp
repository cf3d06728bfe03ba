/*
 * Funnels messages into one lazily built state, where info goes only to the stderr logger while
 * warnings and errors are also appended to a list, stamped with the frame last passed to SetFrame.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

struct State {
    std::vector<Entry> problems;
    uint64_t frame = 0;
    std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("kestrum");
        l->set_pattern("[%l] %v");
        return l;
    }();
};

// Built on the first call and only once; spdlog throws if a second logger is registered under the
// same name.
State& Instance() {
    static State state;
    return state;
}

}  // namespace

void Write(Level level, std::string_view message) {
    State& s = Instance();
    switch (level) {
        // Passed as an argument, so braces inside the message are not parsed as a format string.
        case Level::Info: s.logger->info("{}", message); return;
        case Level::Warning: s.logger->warn("{}", message); break;
        case Level::Error: s.logger->error("{}", message); break;
    }
    s.problems.push_back({s.frame, level, std::string(message)});
}

const std::vector<Entry>& Problems() { return Instance().problems; }
void ClearProblems() { Instance().problems.clear(); }
void SetFrame(uint64_t frame) { Instance().frame = frame; }
void SetQuiet(bool quiet) { Instance().logger->set_level(quiet ? spdlog::level::warn : spdlog::level::info); }

}  // namespace engine::log
