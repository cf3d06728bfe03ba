/*
 * Runs the built kestrum program as a separate process and judges it from outside: by its exit
 * code, its printed output, the JSON report it writes and the files it leaves behind. Each test
 * takes a fresh scratch folder, plants a save file or content there where the case needs one,
 * starts the program with paths into that folder and reads the results once the process has ended.
 * StoreRaw plants save rows without the store's own setters, and Messages joins the reported
 * errors into one searchable text. The report may be read only after the process has been waited
 * for.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/settings/sqlite_settings_store.h"
#include "run_kestrum.h"

namespace {

// The result goes unquoted into a shell command line, so neither the source folder nor the name
// may hold spaces or other characters the shell treats specially.
std::string Fixture(const std::string& name) {
    return std::string(KESTRUM_SOURCE_DIR) + "/tests/app/fixtures/" + name;
}

TEST(HeadlessRun, ReportsFramesScenesAndSettingsAndTheSameSeedGivesTheSameRun) {
    const auto dir = test::ScratchDir("headless_report");
    // Both runs share one save and one analytics file; only the report path differs. The second
    // run therefore starts from what the first one stored, and the final comparison also needs
    // that to leave no trace in the report.
    const std::string common = "--headless --frames 30 --content " + Fixture("empty") + " --save " +
                               (dir / "save.db").string() + " --analytics " + (dir / "events.jsonl").string();
    const auto first = test::RunKestrum(common + " --report " + (dir / "a.json").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto second = test::RunKestrum(common + " --report " + (dir / "b.json").string());
    ASSERT_EQ(second.exitCode, 0) << second.output;

    auto report = test::ReadJson(dir / "a.json");
    EXPECT_EQ(report["frames"], 30);
    // 30 frames of 1/60 s each make 0.5 s; the tolerance leaves room for rounding when the steps
    // are summed.
    EXPECT_NEAR(report["seconds"].get<double>(), 0.5, 1e-6);
    ASSERT_EQ(report["scenes"].size(), 1u);
    EXPECT_EQ(report["scenes"][0]["frame"], 0);
    EXPECT_EQ(report["scenes"][0]["name"], "Empty");
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    EXPECT_TRUE(report["settings"].is_object());
    // This is a reference into the report, so it must not be used once "frameTimes" has been
    // erased further down.
    const auto& times = report["frameTimes"];
    EXPECT_GT(times["p50"].get<double>(), 0);
    EXPECT_LE(times["p50"].get<double>(), times["p99"].get<double>());
    EXPECT_LE(times["p99"].get<double>(), times["max"].get<double>());
    // Everything but the time the frames took is the same.
    auto again = test::ReadJson(dir / "b.json");
    report.erase("frameTimes");
    again.erase("frameTimes");
    EXPECT_EQ(report, again);
}

TEST(HeadlessRun, DamagedSaveFileIsMovedAsideReportedAndReplaced) {
    const auto dir = test::ScratchDir("damaged_save");
    test::WriteFile(dir / "save.db", "this is not a database, but the player's bytes");
    const auto run = test::RunKestrum("--headless --frames 2 --content " + Fixture("empty") + " --save " +
                                      (dir / "save.db").string() + " --analytics " + (dir / "e.jsonl").string() +
                                      " --report " + (dir / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = test::ReadJson(dir / "report.json");
    // Stops the test unless there is exactly one error, because the next check indexes the first
    // element.
    ASSERT_EQ(report["errors"].size(), 1u) << report.dump(2);
    EXPECT_NE(report["errors"][0]["message"].get<std::string>().find("damaged"), std::string::npos);
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // rfind with start position 0 can match only at the beginning of the name, so this is a
        // prefix test. What follows the dash is left open.
        if (entry.path().filename().string().rfind("save.db.damaged-", 0) != 0) continue;
        std::ifstream in(entry.path());
        // Stream buffer iterators take each byte, whitespace included. The extra parentheses
        // around the first argument keep the line from being parsed as a function declaration.
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "this is not a database, but the player's bytes");
        ++movedAside;
    }
    // The count also guards the content check in the loop: with no matching file, that check would
    // not have run at all.
    EXPECT_EQ(movedAside, 1);
}

TEST(HeadlessRun, AFirstSceneThatFailsToLoadIsReportedAndTheRunEndsWithAnError) {
    const auto dir = test::ScratchDir("bad_first_scene");
    test::WriteFile(dir / "content" / "game.json", R"({"firstScene": "Broken"})");
    // The text is well-formed JSON; what is wrong is the type of the value, a number where an
    // object's name belongs.
    test::WriteFile(dir / "content" / "scenes" / "Broken.scene.json", R"({"objects": [{"name": 5}]})");
    const auto run = test::RunKestrum("--headless --frames 2 --content " + (dir / "content").string() + " --save " +
                                      (dir / "s.db").string() + " --analytics " + (dir / "e.jsonl").string() +
                                      " --report " + (dir / "report.json").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const auto report = test::ReadJson(dir / "report.json");
    ASSERT_FALSE(report["errors"].empty());
    EXPECT_NE(report["errors"][0]["message"].get<std::string>().find("Broken.scene.json"), std::string::npos)
        << report["errors"].dump();
}

TEST(HeadlessRun, ALevelThatFailsToLoadEndsARunWithAnErrorInsteadOfWaitingForIt) {
    // The start-up scene loads; the first level it asks for is broken, so no level can ever be finished.
    const auto dir = test::ScratchDir("bad_level_scene");
    // Starts from a full copy of the real content, so that the overwritten Level1 scene is the
    // only difference from a working game.
    std::filesystem::copy(std::string(KESTRUM_SOURCE_DIR) + "/content", dir / "content",
                          std::filesystem::copy_options::recursive);
    test::WriteFile(dir / "content" / "scenes" / "Level1.scene.json", R"({"objects": [{"name": 5}]})");
    // No --frames limit is passed, so a run that kept waiting for the level would have to be ended
    // by timeout. That command then exits with 124, which fails the check for 1 instead of hanging
    // the test.
    const auto run = test::RunCommand("timeout 120 " + test::KestrumPath() + " --headless --levels 1 --content " +
                                      (dir / "content").string() + " --save " + (dir / "s.db").string() +
                                      " --analytics " + (dir / "e.jsonl").string() + " --report " +
                                      (dir / "report.json").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const auto report = test::ReadJson(dir / "report.json");
    ASSERT_FALSE(report["errors"].empty());
    EXPECT_NE(report["errors"][0]["message"].get<std::string>().find("Level1.scene.json"), std::string::npos)
        << report["errors"].dump();
    // 600 frames are 10 seconds of game time at 60 frames a second, so the run has to give up soon
    // after the failed load.
    EXPECT_LT(report["frames"].get<uint64_t>(), 600u);
}

TEST(HeadlessRun, SigtermOrSigintFinishesTheFrameSavesWritesTheReportAndExits) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const auto dir = test::ScratchDir("stop_signal_" + std::to_string(signal));
        // The strings are built before the fork, so the child has its own copy of them and the
        // pointers given to execl stay valid until the new program takes over.
        const std::string save = (dir / "save.db").string(), report = (dir / "report.json").string();
        const std::string content = std::string(KESTRUM_SOURCE_DIR) + "/content";
        const std::string analytics = (dir / "e.jsonl").string();
        const std::string binary = test::KestrumPath();
        // The signal has to reach the program itself while it runs. RunKestrum would not do: it
        // puts a shell in between and returns only when the program has ended.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            // The frame limit is set out of reach, so a report with fewer frames shows that the
            // signal ended the run. execl takes a variable argument list and needs a null char
            // pointer to mark its end.
            execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "100000000", "--content",
                  content.c_str(), "--save", save.c_str(), "--analytics", analytics.c_str(), "--report",
                  report.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit skips the exit handlers and stream buffers
            // copied from the test process, and 127 fails the exit code check below.
            _exit(127);
        }
        // The analytics file is opened after the signals are caught: from then on a stop must save.
        for (int i = 0; i < 1200 && !std::filesystem::exists(dir / "e.jsonl"); ++i) usleep(50'000);
        // The wait above lasts at most 1200 x 50 ms = 60 s; after that the signal is sent whether
        // or not the analytics file has appeared.
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        // A signal that was not caught would kill the process, and then WIFEXITED is false.
        // WTERMSIG has a meaning only in that case, which is why it appears just in the failure
        // message.
        ASSERT_TRUE(WIFEXITED(status)) << "died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const auto written = test::ReadJson(report);
        EXPECT_LT(written["frames"].get<uint64_t>(), 100000000u);
        // The focus-loss save reached the file: the player's record and money are stored.
        engine::SqliteSettingsStore stored(save);
        EXPECT_TRUE(stored.HasKey("money"));
        EXPECT_TRUE(stored.HasKey("pm"));
    }
}

// Stores rows straight into a settings file, as a hand edit or another program might.
void StoreRaw(const std::filesystem::path& file, const std::string& sql) {
    { engine::SqliteSettingsStore(file).Flush(); }
    // The store opened and flushed above has to come first: it leaves a file with the settings
    // table that the SQL inserts into. It is destroyed before this second connection opens.
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Each message ends with a newline, so a one-line search text cannot match across two messages. An
// empty error list gives an empty string.
std::string Messages(const engine::Json& report) {
    std::string out;
    for (const auto& e : report["errors"]) out += e["message"].get<std::string>() + "\n";
    return out;
}

TEST(HeadlessRun, AWrongValueUnderOneKeyLosesOnlyThatKey) {
    // `sql` holds the rows to insert, `key` names the one that cannot be read and `kept` is the
    // text expected to survive of it. `money` and `levelIndex` are the values the run should
    // report: 0 for the unreadable key, the stored number for the other.
    struct Case {
        std::string name, sql, key, kept;
        int money, levelIndex;
    };
    // The blob x'3939' is two bytes of 0x39, the character 9, hence the kept text "99". 2147483648
    // is 2^31, one more than a 32-bit int can hold. 2147483647 does fit, yet it is expected to be
    // refused as a level.
    const std::vector<Case> cases = {
        {"money_fraction", "('money', 1.5), ('level', 1)", "money", "1.5", 0, 1},
        {"money_blob", "('money', x'3939'), ('level', 1)", "money", "99", 0, 1},
        {"money_beyond_32_bits", "('money', 2147483648), ('level', 1)", "money", "2147483648", 0, 1},
        {"money_text", "('money', 'lots'), ('level', 1)", "money", "lots", 0, 1},
        {"level_negative", "('money', 40), ('level', -5)", "level", "-5", 40, 0},
        {"level_largest_int", "('money', 40), ('level', 2147483647)", "level", "2147483647", 40, 0},
        {"level_text", "('money', 40), ('level', 'two')", "level", "two", 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("damaged_key_" + c.name);
        // The first case becomes INSERT INTO settings VALUES ('money', 1.5), ('level', 1), ('pm',
        // ...). The readable 'pm' row is in every case, to show that the damage does not spread to
        // it.
        StoreRaw(dir / "save.db",
                 "INSERT INTO settings VALUES " + c.sql + ", ('pm', '{\"skinName\":\"PlayerSkinB\"}')");
        const auto run = test::RunKestrum("--headless --frames 60 --content " + std::string(KESTRUM_SOURCE_DIR) +
                                          "/content --save " + (dir / "save.db").string() + " --analytics " +
                                          (dir / "e.jsonl").string() + " --report " + (dir / "r.json").string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto report = test::ReadJson(dir / "r.json");
        EXPECT_NE(Messages(report).find("stored \"" + c.key + "\" cannot be read"), std::string::npos)
            << Messages(report);
        EXPECT_EQ(report["money"], c.money);
        EXPECT_EQ(report["level"]["index"], c.levelIndex);
        EXPECT_EQ(report["settings"]["pm"], R"({"skinName":"PlayerSkinB"})");
        // Opened only after the run has ended, so it sees what the program left on disk: the
        // refused value now sits under the key with ".unreadable" added.
        engine::SqliteSettingsStore stored(dir / "save.db");
        EXPECT_EQ(stored.GetString(c.key + ".unreadable"), c.kept);
        EXPECT_EQ(stored.GetString("pm"), R"({"skinName":"PlayerSkinB"})");
        // One bad value must not cause the whole file to be moved aside, as happens to a save that
        // is not a database.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

TEST(HeadlessRun, TextThatIsNotUtf8IsReportedWithReplacementCharacters) {
    const auto dir = test::ScratchDir("not_utf8");
    // The SQL joins the single byte 0xff into the middle of the JSON text. That byte occurs
    // nowhere in valid UTF-8.
    StoreRaw(dir / "save.db", "INSERT INTO settings VALUES ('pm', '{\"skinName\":\"' || x'ff' || '\"}')");
    const std::string common = " --save " + (dir / "save.db").string() + " --analytics " +
                               (dir / "e.jsonl").string() + " --report " + (dir / "r.json").string();
    auto run = test::RunKestrum("--headless --frames 5 --content " + std::string(KESTRUM_SOURCE_DIR) + "/content" +
                                common);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto report = test::ReadJson(dir / "r.json");
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The JSON report must be
    // valid UTF-8, so the raw byte cannot appear in it.
    EXPECT_NE(report["settings"]["pm.unreadable"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
    // A content folder whose name is not UTF-8 and holds no game.json: the error still reaches the report.
    std::filesystem::create_directories(dir / "content\xff");
    // Uses the same save and report paths as the first run, so the report read next has replaced
    // the earlier one. The quotes pass the folder name through the shell unchanged.
    run = test::RunKestrum("--headless --frames 5 --content '" + (dir / "content\xff").string() + "'" + common);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    report = test::ReadJson(dir / "r.json");
    EXPECT_NE(Messages(report).find("content\xEF\xBF\xBD/game.json"), std::string::npos) << Messages(report);
}

TEST(HeadlessRun, ASaveLockedByAnotherProgramIsWaitedForAndKept) {
    const auto dir = test::ScratchDir("locked_save");
    StoreRaw(dir / "save.db", "INSERT INTO settings VALUES ('money', 70)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once instead of at the first write, so it is already held when
    // the program starts.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // RunKestrum blocks this thread until the program ends, so the lock has to be released from
    // another one. The rollback changes no data, which leaves the 70 in place.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    const auto run = test::RunKestrum("--headless --frames 5 --content " + std::string(KESTRUM_SOURCE_DIR) +
                                      "/content --save " + (dir / "save.db").string() + " --analytics " +
                                      (dir / "e.jsonl").string() + " --report " + (dir / "r.json").string());
    // The join must come before the connection is closed, as the thread uses it, and before the
    // ASSERT below: leaving the test with a joinable thread would terminate the whole test
    // program.
    release.join();
    sqlite3_close(other);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(test::ReadJson(dir / "r.json")["money"], 70);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

TEST(HeadlessRun, ManyRunsAtOnceOnOneSaveAllSaveAndNothingIsTakenForDamaged) {
    const auto dir = test::ScratchDir("shared_save");
    StoreRaw(dir / "save.db", "INSERT INTO settings VALUES ('money', 70), ('level', 1)");
    const std::string each = test::KestrumPath() + " --headless --frames 40 --content " +
                             std::string(KESTRUM_SOURCE_DIR) + "/content --save " + (dir / "save.db").string() +
                             " --analytics " + (dir / "e.jsonl").string();
    std::string all;
    for (int i = 0; i < 6; ++i)
        all += each + " --report " + (dir / ("r" + std::to_string(i) + ".json")).string() + " & ";
    // The braces make the "2>&1" that RunCommand appends cover all six runs and not just the wait.
    // A plain wait returns 0 whatever its jobs returned, so the test looks at the output and the
    // reports, not at the exit code.
    const auto run = test::RunCommand("{ " + all + "wait; }");
    EXPECT_EQ(run.output.find("could not be flushed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("cannot be opened"), std::string::npos) << run.output;
    for (int i = 0; i < 6; ++i) {
        const auto report = test::ReadJson(dir / ("r" + std::to_string(i) + ".json"));
        EXPECT_EQ(report["money"], 70) << i;
        EXPECT_EQ(report["level"]["index"], 1) << i;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    // Read after the last run has finished: six programs saving to one file must still leave the
    // planted amount.
    EXPECT_EQ(engine::SqliteSettingsStore(dir / "save.db").GetInt("money"), 70);
}

}  // namespace
