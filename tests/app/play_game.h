#pragma once
// Plays the real game headless on its own content with scripted input, in a folder of the test's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/settings/sqlite_settings_store.h"
#include "run_kestrum.h"

namespace test {

struct Play {
    std::filesystem::path dir;
    engine::Json report;
};

// Runs the game's own content in `dir` with the save file there (a later run in the same folder is a restart).
inline Play RunGameIn(const std::filesystem::path& dir, const std::string& script, const std::string& extra = "") {
    Play play{dir, {}};
    test::WriteFile(dir / "script.json", script);
    const auto run = test::RunKestrum("--headless --content " + std::string(KESTRUM_SOURCE_DIR) + "/content --save " +
                                      (dir / "save.db").string() + " --analytics " + (dir / "events.jsonl").string() +
                                      " --report " + (dir / "report.json").string() + " --input " +
                                      (dir / "script.json").string() + " " + extra);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    play.report = test::ReadJson(dir / "report.json");
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump(2);
    return play;
}

// Runs the game with a fresh (or prepared) save file in a new folder of its own.
inline Play RunGame(const std::string& name, const std::string& script, const std::string& extra = "",
                    const std::function<void(engine::SettingsStore&)>& prepare = nullptr) {
    const auto dir = test::ScratchDir(name);
    if (prepare) {
        engine::SqliteSettingsStore store(dir / "save.db");
        prepare(store);
        store.Flush();
    }
    return RunGameIn(dir, script, extra);
}

}  // namespace test
