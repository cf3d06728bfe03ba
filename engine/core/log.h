#pragma once
// The log goes through spdlog; warnings and errors are also kept, with the frame they came in, for the run report.
#include <cstdint>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Entry {
    uint64_t frame;
    Level level;
    std::string message;
};

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

// Warnings and errors logged since the start (or the last Clear).
const std::vector<Entry>& Problems();
void ClearProblems();
void SetFrame(uint64_t frame);
// Only warnings and errors reach the console when quiet (tests, benchmarks).
void SetQuiet(bool quiet);

}  // namespace engine::log
