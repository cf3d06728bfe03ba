/*
 * Checks the settings stores: what they hold, what reaches the disk, and how they treat a file
 * that is locked, damaged or in the wrong place. Tests run against both the memory and the SQLite
 * store cover the shared behaviour; the rest close and reopen a database file to see what was
 * really saved. Some use a second SQLite connection to hold a lock or to insert rows the store
 * would not write itself. Problems are collected in a log shared by the whole process, so tests
 * clear it first and then count its entries.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

#include "engine/core/log.h"
#include "engine/settings/sqlite_settings_store.h"
#include "engine/settings/user_data.h"
#include "temp_dir.h"

namespace {

using engine::MemorySettingsStore;
using engine::SettingsStore;
using engine::SqliteSettingsStore;

// The same behaviour is asked of both stores.
class AnyStore
    : public ::testing::TestWithParam<std::function<std::unique_ptr<SettingsStore>(const test::TempDir&)>> {
protected:
    // The parameter is a factory, called only after the log is cleared, so a problem met while
    // opening the store is still there for the test to see.
    void SetUp() override {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        store = GetParam()(dir);
    }
    // Declared before the store and so destroyed after it: the database is closed by the time its
    // folder is removed.
    test::TempDir dir{"settings"};
    std::unique_ptr<SettingsStore> store;
};

TEST_P(AnyStore, KeysHoldIntegersOrTextAndDefaultsOtherwise) {
    EXPECT_FALSE(store->HasKey("money"));
    EXPECT_EQ(store->GetInt("money", 5), 5);
    EXPECT_EQ(store->GetString("pm", "none"), "none");
    store->SetInt("money", -30);
    store->SetString("pm", R"({"skinName":"PlayerSkinA"})");
    EXPECT_TRUE(store->HasKey("money"));
    EXPECT_EQ(store->GetInt("money"), -30);
    EXPECT_EQ(store->GetString("pm"), R"({"skinName":"PlayerSkinA"})");
    // A key of the other kind reads as absent for that kind.
    EXPECT_EQ(store->GetString("money", "d"), "d");
    // A lookup does not convert between kinds: text under "pm" gives the integer default 7.
    // Writing the other kind replaces the old value, so "money" then reads as text and its integer
    // is gone.
    EXPECT_EQ(store->GetInt("pm", 7), 7);
    store->SetString("money", "now text");
    EXPECT_EQ(store->GetInt("money", 1), 1);
    EXPECT_EQ(store->GetString("money"), "now text");
}

// The keys are set out of order and come back sorted. An empty text is a value like any other and
// is listed, and 2147483647 is the largest 32-bit int.
TEST_P(AnyStore, EntriesAndReportJsonListEveryKeyInOrder) {
    store->SetInt("level", 2);
    store->SetString("boss-spawner.name", "");
    store->SetInt("a", 2147483647);
    store->Flush();
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(entries[1].first, "boss-spawner.name");
    EXPECT_EQ(entries[2].first, "level");
    EXPECT_EQ(engine::SettingsToJson(*store).dump(), R"({"a":2147483647,"boss-spawner.name":"","level":2})");
    EXPECT_TRUE(engine::log::Problems().empty());
}

// The memory factory ignores the folder. The last argument names the tests by position, so it has
// to stay in step with the order of the factories.
INSTANTIATE_TEST_SUITE_P(Stores, AnyStore,
                         ::testing::Values(
                             [](const test::TempDir&) -> std::unique_ptr<SettingsStore> {
                                 return std::make_unique<MemorySettingsStore>();
                             },
                             [](const test::TempDir& dir) -> std::unique_ptr<SettingsStore> {
                                 return std::make_unique<SqliteSettingsStore>(dir / "settings.db");
                             }),
                         [](const auto& info) { return info.index == 0 ? "Memory" : "Sqlite"; });

class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }
    test::TempDir dir{"sqlite"};
    // Initialised from dir, so it has to be declared after it. The "nested" folder does not exist
    // yet, and SQLite does not create folders, so opening a store here also shows that the store
    // does.
    std::filesystem::path file = dir / "nested" / "settings.db";
};

// Destroying a store does not flush it: after reopening, "money" is back at the flushed 120 and
// "level" was never stored.
TEST_F(SqliteStore, FlushedValuesSurviveReopeningAndUnflushedOnesDoNot) {
    {
        SqliteSettingsStore store(file);
        store.SetInt("money", 120);
        store.SetString("pm", "ünïcode \"text\"\n");
        store.Flush();
        store.SetInt("money", 999);  // never flushed
        store.SetInt("level", 4);
    }
    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("money"), 120);
    EXPECT_EQ(reopened.GetString("pm"), "ünïcode \"text\"\n");
    EXPECT_FALSE(reopened.HasKey("level"));
    EXPECT_TRUE(engine::log::Problems().empty());
}

TEST_F(SqliteStore, KeysAndValuesAreBoundNotSpliced) {
    // Pasted into an SQL statement, this text would end its quoted literal early. Passed as a
    // bound parameter it is plain data, so it works both as key and as value.
    const std::string hostile = "x'); DROP TABLE settings; --";
    {
        SqliteSettingsStore store(file);
        store.SetString(hostile, hostile);
        store.SetInt("after", 1);
        store.Flush();
    }
    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.GetString(hostile), hostile);
    EXPECT_EQ(reopened.GetInt("after"), 1);
}

TEST_F(SqliteStore, AFlushThatCannotWriteIsReportedAndKeepsItsWritesForTheNextFlush) {
    // Opened before the lock is taken, because opening a store on a locked file throws once the
    // timeout has passed.
    SqliteSettingsStore store(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the store from writing until the
    // ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("money", 40);
    store.Flush();
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("could not be flushed"), std::string::npos);
    EXPECT_EQ(store.GetInt("money"), 40);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set between the two flushes, so the 40 that reaches the file comes from the
    // writes the failed flush kept. The problem count staying at 1 shows that this one succeeded.
    store.Flush();
    // A new store reads the file itself; asking the old one would only show its values in memory.
    EXPECT_EQ(SqliteSettingsStore(file).GetInt("money"), 40);
    EXPECT_EQ(engine::log::Problems().size(), 1u);
}

// Writes rows straight into a store file, as another program (or a hand edit) might.
void WriteRaw(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // The error text stays null on success; otherwise SQLite allocates it and the caller has to
    // release it with sqlite3_free, which also accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// One bad row for the table of cases. The name becomes the test's suffix, and sqlValue is pasted
// into an INSERT as it stands, so it has to be a valid SQL literal.
struct DamagedValue {
    const char* name;
    const char* sqlValue;
    const char* kept;  // the raw value as text under "money.unreadable"
    // gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const DamagedValue& v, std::ostream* out) { *out << v.name; }
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class DamagedKey : public SqliteStore, public ::testing::WithParamInterface<DamagedValue> {};

TEST_P(DamagedKey, ADamagedValueLosesOnlyItsKeyAndIsKeptUnderUnreadable) {
    { SqliteSettingsStore(file).Flush(); }
    // The store opened and closed just above has created the settings table, so the rows have
    // somewhere to go. The two good rows beside the bad one show that the damage stays with its
    // key.
    WriteRaw(file, std::string("INSERT INTO settings VALUES ('money', ") + GetParam().sqlValue +
                       "), ('level', 4), ('pm', '{\"skinName\":\"PlayerSkinB\"}')");
    {
        SqliteSettingsStore store(file);
        EXPECT_FALSE(store.HasKey("money"));
        EXPECT_EQ(store.GetInt("money", 7), 7);
        EXPECT_EQ(store.GetInt("level"), 4);
        EXPECT_EQ(store.GetString("pm"), R"({"skinName":"PlayerSkinB"})");
        // Opening the store has moved the raw value here as text, so the key itself is free again
        // and reads as absent.
        EXPECT_EQ(store.GetString("money.unreadable"), GetParam().kept);
        ASSERT_EQ(engine::log::Problems().size(), 1u);
        EXPECT_EQ(engine::log::Problems()[0].level, engine::log::Level::Warning);
        EXPECT_NE(engine::log::Problems()[0].message.find("stored \"money\" cannot be read"), std::string::npos)
            << engine::log::Problems()[0].message;
        store.SetInt("money", 0);  // the game's next save of the key
        store.Flush();
    }
    SqliteSettingsStore reopened(file);
    // The default of 7 tells a stored 0 from a missing key. The value set aside is still there
    // too, so saving the key anew does not discard it.
    EXPECT_EQ(reopened.GetInt("money", 7), 0);
    EXPECT_EQ(reopened.GetString("money.unreadable"), GetParam().kept);
    EXPECT_EQ(reopened.GetInt("level"), 4);
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// Three ways for a column value not to be a 32-bit int: a fraction, a blob whose bytes 0x31 and
// 0x32 are the characters "12", and 2147483648, one more than the largest int.
INSTANTIATE_TEST_SUITE_P(Table, DamagedKey,
                         ::testing::Values(DamagedValue{"Fraction", "1.5", "1.5"},
                                           DamagedValue{"Blob", "x'3132'", "12"},
                                           DamagedValue{"BeyondThirtyTwoBits", "2147483648", "2147483648"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader takes the key, a default of 9 and the range 0 to 100. An absent key gives the default
// without a report; -1, 101 and text give it too, but leave one problem and a copy of the old
// value.
TEST(ReadStoredInt, TextOrAnOutOfRangeNumberIsDamageToThatKeyAlone) {
    engine::log::SetQuiet(true);
    struct Case {
        std::optional<engine::SettingValue> stored;
        int expected;
        std::optional<std::string> kept;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 9, std::nullopt},
        {engine::SettingValue(3), 3, std::nullopt},
        {engine::SettingValue(-1), 9, "-1"},
        {engine::SettingValue(101), 9, "101"},
        {engine::SettingValue(std::string("lots")), 9, "lots"},
    };
    for (const Case& c : cases) {
        engine::log::ClearProblems();
        MemorySettingsStore store;
        store.SetString("pm", "{}");
        // An empty optional passes both conditions by and writes nothing, which makes the
        // absent-key case.
        if (c.stored && std::holds_alternative<int>(*c.stored)) store.SetInt("x", std::get<int>(*c.stored));
        if (c.stored && std::holds_alternative<std::string>(*c.stored))
            store.SetString("x", std::get<std::string>(*c.stored));
        EXPECT_EQ(engine::ReadStoredInt(store, "x", 9, 0, 100), c.expected);
        EXPECT_EQ(store.HasKey("x.unreadable"), c.kept.has_value());
        if (c.kept) {
            EXPECT_EQ(store.GetString("x.unreadable"), *c.kept);
        }
        EXPECT_EQ(engine::log::Problems().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(store.GetString("pm"), "{}");
    }
}

// The same lock is met twice: first with a timeout shorter than the lock lasts, then with the
// default one while a thread lets go. In neither case may the file be renamed as damaged.
TEST_F(SqliteStore, AFileLockedByAnotherProgramIsWaitedForNotTakenForDamage) {
    {
        SqliteSettingsStore store(file);
        store.SetInt("money", 55);
        store.Flush();
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Held past a short timeout: a clear error, and the file stays where it is.
    try {
        // The lock is still held when the 50 ms run out, so the constructor throws and no store
        // exists to write to the file.
        SqliteSettingsStore store(file, std::chrono::milliseconds(50));
        ADD_FAILURE() << "opened a locked file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << e.what();
    }
    // Released within the timeout: the store opens with every value.
    std::thread release([other] {
        // The store below starts opening while the lock is held and has to keep trying for about
        // 200 ms, so the default timeout must be longer than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    SqliteSettingsStore store(file);
    // The thread has to finish with the connection before it is closed.
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(store.GetInt("money"), 55);
    EXPECT_TRUE(engine::log::Problems().empty());
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// A folder stands where the database file should be. That is a wrong path and not a damaged store,
// so the constructor throws and leaves the folder where it is.
TEST_F(SqliteStore, AFolderOrAnUnwritablePlaceIsAnErrorAndNothingIsRenamed) {
    std::filesystem::create_directories(file);
    EXPECT_THROW(SqliteSettingsStore{file}, std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// The damage function gets the path of a closed, filled store and changes the file in place.
struct DamagedFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};

class DamagedStore : public SqliteStore, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStore, IsMovedAsideReportedOnceAndReplacedByAFreshStore) {
    {
        SqliteSettingsStore store(file);
        // 200 values of 100 characters take up about 20,000 bytes, so the file reaches well past
        // the 12,288 bytes that the widest overwrite below touches.
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        store.Flush();
    }
    GetParam().damage(file);
    // The damaged bytes are read before the store opens, because opening moves the file away; the
    // copy set aside must match them byte for byte.
    std::ifstream in(file, std::ios::binary);
    const std::string damagedBytes((std::istreambuf_iterator<char>(in)), {});
    in.close();

    SqliteSettingsStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_EQ(engine::log::Problems()[0].level, engine::log::Level::Error);
    const std::string& message = engine::log::Problems()[0].message;
    EXPECT_NE(message.find("settings store '" + file.string() + "' is damaged"), std::string::npos)
        << message;

    std::vector<std::filesystem::path> aside;
    // The end of the name varies, so the folder is searched by prefix. Exactly one match means the
    // file was moved once.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        if (e.path().filename().string().starts_with("settings.db.damaged-")) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;
    std::ifstream kept(aside[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), damagedBytes);

    store.SetInt("money", 3);
    store.Flush();
    // Opening the replacement once more finds a good store, so the problem count stays at 1.
    EXPECT_EQ(SqliteSettingsStore(file).GetInt("money"), 3);
    EXPECT_EQ(engine::log::Problems().size(), 1u);
}

// Opening for both reading and writing keeps the rest of the file; writing alone would empty it
// first.
void Overwrite(const std::filesystem::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The cases go from obvious to hidden damage: plain text, a lost 100-byte SQLite header, two
// 4096-byte pages overwritten behind an intact first page, and a file cut 100 bytes into its
// second page. The third has a good header, so checking only the start of the file would not find
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStore,
    ::testing::Values(
        DamagedFile{"NotADatabase", [](const auto& f) { std::ofstream(f, std::ios::trunc) << "money=3\n"; }},
        DamagedFile{"HeaderOverwritten", [](const auto& f) { Overwrite(f, 0, std::string(100, '\xff')); }},
        DamagedFile{"PagesOverwritten", [](const auto& f) { Overwrite(f, 4096, std::string(8192, '\x5a')); }},
        DamagedFile{"Truncated", [](const auto& f) { std::filesystem::resize_file(f, 4096 + 100); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserData, FollowsXdgDataHomeThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. Afterwards the two
    // pointers only tell whether a variable was set at all.
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(engine::UserDataDirectory(), std::filesystem::path("/data/xdg/kestrum"));
    EXPECT_EQ(engine::DefaultSettingsPath(), std::filesystem::path("/data/xdg/kestrum/settings.db"));
    // A relative XDG_DATA_HOME counts as unset, so the path falls back to the one under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(engine::UserDataDirectory(), std::filesystem::path("/home/player/.local/share/kestrum"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::UserDataDirectory(), std::filesystem::path("/home/player/.local/share/kestrum"));
    // An unset variable is removed again and not set to empty, so later tests in this process see
    // the environment they started with. The checks above are EXPECTs, so a mismatch does not skip
    // this step.
    xdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
