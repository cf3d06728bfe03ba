// A flush of 100 changed keys in one transaction (target: at most 5 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/settings/sqlite_settings_store.h"

namespace {

// Times a round of 100 writes together with the flush that stores them, against a database in a
// temporary directory that exists only for this run.
void FlushOf100ChangedKeys(benchmark::State& state) {
    engine::log::SetQuiet(true);
    // The process id keeps simultaneous runs out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestrum-bench-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner block destroys the store before its directory is removed below.
        engine::SqliteSettingsStore store(dir / "settings.db");
        std::vector<std::string> keys;
        for (int k = 0; k < 100; ++k) keys.push_back("key-" + std::to_string(k));
        int round = 0;
        for (auto _ : state) {
            // A new round number gives each key a value different from the last flush, so none is
            // unchanged.
            ++round;
            for (size_t k = 0; k < keys.size(); ++k) {
                if (k % 2)
                    store.SetInt(keys[k], round);
                else
                    store.SetString(keys[k], "value " + std::to_string(round));
            }
            store.Flush();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(FlushOf100ChangedKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
