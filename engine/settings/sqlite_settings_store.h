#pragma once
#include <filesystem>
#include <memory>

#include "engine/settings/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings store in an SQLite file (one table, key -> integer or text). Everything is read at opening;
// writes stay in memory until Flush writes them in one transaction (synchronous=FULL), so a crash leaves
// either the previous flushed state or the new one.
//
// A file that is damaged or not an SQLite database is moved aside as "<file>.damaged-<UTC time>", reported
// with one error in the log, and a fresh store takes its place: the damaged file is never overwritten.
class SqliteSettingsStore final : public MemorySettingsStore {
public:
    // Throws std::runtime_error only when not even a fresh store can be made at `file`.
    explicit SqliteSettingsStore(std::filesystem::path file);
    ~SqliteSettingsStore() override;

    const std::filesystem::path& file() const { return file_; }
    // Logs an error and keeps the writes for the next flush when the file cannot be written.
    void Flush() override;

private:
    struct Connection;

    std::filesystem::path file_;
    std::unique_ptr<Connection> db_;
};

// The settings file in the user's data directory.
std::filesystem::path DefaultSettingsPath();

}  // namespace engine
