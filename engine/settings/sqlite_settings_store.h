#pragma once
#include <chrono>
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
// A file that SQLite reads as corrupt or not a database is moved aside as "<file>.damaged-<UTC time>",
// reported with one error in the log, and a fresh store takes its place: the damaged file is never
// overwritten. A value the store cannot hold (a fraction, a blob, an integer beyond 32 bits) is damage to its
// key alone: the key reads as absent and the value is kept as text under UnreadableKey(key).
//
// A file locked by another program is waited for up to the busy timeout, at opening and at every flush.
class SqliteSettingsStore final : public MemorySettingsStore {
public:
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};

    // Throws std::runtime_error, renaming nothing, when the file cannot be opened (busy past the timeout, a
    // folder, no permission), or when not even a fresh store can be made in place of a damaged one.
    explicit SqliteSettingsStore(std::filesystem::path file, std::chrono::milliseconds busyTimeout = kBusyTimeout);
    ~SqliteSettingsStore() override;

    const std::filesystem::path& file() const { return file_; }
    // Logs an error and keeps the writes for the next flush when the file cannot be written.
    void Flush() override;

private:
    struct Connection;

    // Moves the damaged file (and its journal) aside and logs it; throws when it cannot be moved.
    void MoveAside(const std::string& why);

    std::filesystem::path file_;
    std::unique_ptr<Connection> db_;
};

// The settings file in the user's data directory.
std::filesystem::path DefaultSettingsPath();

}  // namespace engine
