/*
 * Loads an SQLite table into values_ once and later writes back only the changed keys, so lookups
 * never touch the file. The constructor runs Connection::Open, which checks the file, reads the
 * rows and prepares the upsert for Flush. An error that damaged() accepts leads through MoveAside
 * to a second Open on a new file; other errors leave as std::runtime_error. Values of unsupported
 * kinds are collected during Open and recorded through SetString once it has succeeded, so their
 * copies wait for the next Flush.
 */
#include "engine/settings/sqlite_settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/settings/user_data.h"

namespace engine {
namespace {

class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    // Only a file SQLite reads as not a database, or as corrupt, is damaged: "busy", "locked", a missing
    // folder or a read-only file are not the file's fault and must not move the player's progress aside.
    bool damaged() const { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }
    int code;  // primary result code
};

// A value under one key that the store cannot hold (neither a 32-bit integer nor text).
struct UnreadableValue {
    std::string key;
    std::string raw;
    std::string why;
};

// Finalizes on every way out, including a throw from Open, so that no local statement outlives its
// connection.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name beside `file` that nothing uses yet.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::filesystem::path candidate = base;
    // The stamp repeats within one second, so "-2", "-3" and so on are tried next. The "-journal"
    // name must be free too, because MoveAside gives the journal a matching name.
    for (int n = 2;
         std::filesystem::exists(candidate) || std::filesystem::exists(candidate.string() + "-journal"); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

struct SqliteSettingsStore::Connection {
    sqlite3* db = nullptr;
    Statement upsert;

    ~Connection() {
        upsert.reset();  // a connection with live statements does not close
        sqlite3_close(db);
    }

    // Call it before another SQLite call on db replaces the message and code. The mask cuts an
    // extended code down to the primary one that damaged() compares: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    [[noreturn]] void Throw(const std::string& what) const {
        throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"),
                          db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM);
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Throw(sql);
    }
    Statement Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) Throw(std::string("preparing ") + sql);
        return Statement(s);
    }

    // Opens the file and reads every value it can hold into `values`, the others into `unreadable`; throws
    // SqliteError when the file cannot be used.
    void Open(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
              std::map<std::string, SettingValue>& values, std::vector<UnreadableValue>& unreadable) {
        // SQLite does not read the file yet, so one that is no database first fails in a statement
        // below.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            Throw("opening");
        // Another program holding the lock (a second run on the same file) is waited for, not taken for damage.
        sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
        Exec("PRAGMA synchronous=FULL");
        Statement check = Prepare("PRAGMA quick_check");
        // An intact file gives the single row "ok"; otherwise the first row already describes a
        // problem, so one step is enough.
        if (sqlite3_step(check.get()) != SQLITE_ROW) Throw("checking");
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            std::string found = verdict ? verdict : "";
            std::replace(found.begin(), found.end(), '\n', ' ');
            throw SqliteError("failed the integrity check: " + found.substr(0, 200), SQLITE_CORRUPT);
        }
        // The check was stepped only once; finalizing it ends its read before the table is
        // created.
        check.reset();
        Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        Statement all = Prepare("SELECT key, value FROM settings");
        int step;
        while ((step = sqlite3_step(all.get())) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
            // Taken before text() runs, because the type is undefined once SQLite has converted
            // the value.
            const int type = sqlite3_column_type(all.get(), 1);
            if (!key) throw SqliteError("a setting has no key", SQLITE_CORRUPT);
            auto text = [&] {  // as text, a fraction is written the way SQLite shows it ("1.5")
                const auto* bytes = type == SQLITE_BLOB
                                        ? static_cast<const char*>(sqlite3_column_blob(all.get(), 1))
                                        : reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 1));
                // The length is asked for after the bytes, since converting a number to text
                // changes it. An empty blob or a NULL has a null pointer and becomes empty text.
                return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(all.get(), 1)));
            };
            if (type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(all.get(), 1);
                // For example, 3000000000 is above 2147483647 and is kept as text instead of being
                // cut to fit.
                if (v >= INT32_MIN && v <= INT32_MAX)
                    values[key] = static_cast<int>(v);
                else
                    unreadable.push_back({key, std::to_string(v), "a whole number beyond 32 bits"});
            } else if (type == SQLITE_TEXT) {
                values[key] = text();
            } else if (type == SQLITE_FLOAT) {
                unreadable.push_back({key, text(), "a fraction"});
            } else {
                unreadable.push_back({key, text(), type == SQLITE_BLOB ? "a blob" : "no value"});
            }
        }
        // The loop also ends on an error, and a partly read table must not pass for a complete
        // one.
        if (step != SQLITE_DONE) Throw("reading");
        // Prepared after the CREATE because it needs the table; the conflict clause turns a second
        // insert of a key into an update.
        upsert = Prepare(
            "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
            "excluded.value");
    }
};

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)) {
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    std::vector<UnreadableValue> unreadable;
    db_ = std::make_unique<Connection>();
    try {
        db_->Open(file_, busyTimeout, values_, unreadable);
    } catch (const SqliteError& e) {
        if (!e.damaged())
            throw std::runtime_error("settings store '" + file_.string() + "' cannot be opened: " + e.what());
        MoveAside(e.what());
        // Open may have collected rows before it failed, and they belong to the moved file.
        // MoveAside has already emptied values_.
        unreadable.clear();
        db_ = std::make_unique<Connection>();
        try {
            db_->Open(file_, busyTimeout, values_, unreadable);
        } catch (const SqliteError& again) {
            throw std::runtime_error("cannot make a fresh settings store '" + file_.string() +
                                     "': " + again.what());
        }
    }
    // Only the copy under UnreadableKey is queued for writing. The original row stays in the file
    // until its own key is written, so the next opening meets it again.
    for (const UnreadableValue& u : unreadable) KeepUnreadable(*this, u.key, u.raw, "it holds " + u.why);
}

void SqliteSettingsStore::MoveAside(const std::string& why) {
    // The connection is closed before the rename; otherwise SQLite would go on using the moved
    // file.
    db_.reset();
    values_.clear();
    const std::filesystem::path aside = AsideName(file_);
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    if (error)
        throw std::runtime_error("settings store '" + file_.string() + "' is damaged (" + why +
                                 ") and cannot be moved aside: " + error.message());
    // A journal left by a crash belongs to the damaged file, not to the fresh one.
    const std::filesystem::path journal = file_.string() + "-journal";
    if (std::filesystem::exists(journal, error))
        std::filesystem::rename(journal, aside.string() + "-journal", error);
    log::Error("settings store '{}' is damaged ({}); moved it to '{}' and started a fresh store", file_.string(),
               why, aside.string());
}

// Defined here, where Connection is a complete type. It does not flush, so call Flush first to
// keep recent writes.
SqliteSettingsStore::~SqliteSettingsStore() = default;

void SqliteSettingsStore::Flush() {
    if (changed_.empty()) return;
    sqlite3_stmt* upsert = db_->upsert.get();
    try {
        // Takes the write lock at once, so the wait for another program happens here and not
        // midway through the keys.
        db_->Exec("BEGIN IMMEDIATE");
        for (const std::string& key : changed_) {
            sqlite3_reset(upsert);
            sqlite3_clear_bindings(upsert);
            // SQLITE_STATIC makes no copy: the bytes belong to changed_ and values_, which do not
            // change during the loop.
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            const SettingValue& value = values_.at(key);
            if (const int* number = std::get_if<int>(&value))
                sqlite3_bind_int64(upsert, 2, *number);
            else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(upsert) != SQLITE_DONE) db_->Throw("writing '" + key + "'");
        }
        sqlite3_reset(upsert);
        db_->Exec("COMMIT");
        // Reached only after COMMIT succeeds, so a failure leaves the whole set for the next
        // flush.
        changed_.clear();
    } catch (const SqliteError& e) {
        sqlite3_reset(upsert);
        // Ends the failed transaction so that the next BEGIN can start. The result is ignored,
        // since there is nothing to undo when BEGIN itself failed.
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        log::Error("settings store '{}' could not be flushed, the writes are kept for the next flush: {}",
                   file_.string(), e.what());
    }
}

std::filesystem::path DefaultSettingsPath() {
    return UserDataDirectory() / "settings.db";
}

}  // namespace engine
