#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/settings/sqlite_settings_store.h"
#include "temp_dir.h"

namespace {

constexpr int kKeys = 20;

// Runs in the child until it is killed: every round writes generation g to every key, flushes, then tells the
// parent that g is durable.
[[noreturn]] void WriteGenerationsForever(const std::filesystem::path& file, int reportFd) {
    engine::SqliteSettingsStore store(file);
    for (int g = store.GetInt("generation", 0) + 1;; ++g) {
        store.SetInt("generation", g);
        for (int k = 0; k < kKeys; ++k) store.SetInt(fmt::format("n{}", k), g);
        store.SetString("text", fmt::format("generation {}", g));
        store.Flush();
        if (write(reportFd, &g, sizeof g) != sizeof g) _exit(1);
    }
}

// The last generation the child reported as flushed, or `fallback` when it reported no more.
int LastReported(int fd, int fallback) {
    int g, last = fallback;
    while (read(fd, &g, sizeof g) == sizeof g) last = g;
    return last;
}

TEST(SettingsCrashSafety, KilledDuringFlushesTheStoreHoldsOneWholeFlushedState) {
    engine::log::SetQuiet(true);
    engine::log::ClearProblems();
    test::TempDir dir("crash");
    const std::filesystem::path file = dir / "settings.db";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int durable = 0;  // the generation known to be on disk
    for (int round = 0; round < 60; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteGenerationsForever(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        // The kill comes a random time after the child's first flush of this round, however slow the machine:
        // every round then kills a writer that is flushing, never one still starting up.
        int first = 0;
        ASSERT_EQ(read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "round " << round;
        usleep(delayMicros(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        const int reported = LastReported(pipeFds[0], first);
        close(pipeFds[0]);

        engine::SqliteSettingsStore store(file);
        ASSERT_TRUE(engine::log::Problems().empty()) << engine::log::Problems()[0].message;
        const int g = store.GetInt("generation", 0);
        // The last complete flush, or the one in flight when the kill came.
        ASSERT_TRUE(g == reported || g == reported + 1)
            << "round " << round << ": " << g << " after " << reported;
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.GetInt(fmt::format("n{}", k), 0), g) << "key " << k;
        if (g > 0) {
            ASSERT_EQ(store.GetString("text"), fmt::format("generation {}", g));
        }
        durable = g;
    }
    EXPECT_GT(durable, 0);
    // Nothing was ever taken for damaged and moved aside (a journal the last kill left may remain).
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

}  // namespace
