#include <gtest/gtest.h>

#include "run_kestrum.h"

namespace {

std::string Fixture(const std::string& name) {
    return std::string(KESTRUM_SOURCE_DIR) + "/tests/app/fixtures/" + name;
}

TEST(HeadlessRun, ReportsFramesScenesAndSettingsAndTheSameSeedGivesTheSameRun) {
    const auto dir = test::ScratchDir("headless_report");
    const std::string common = "--headless --frames 30 --content " + Fixture("empty") + " --save " +
                               (dir / "save.db").string() + " --analytics " + (dir / "events.jsonl").string();
    const auto first = test::RunKestrum(common + " --report " + (dir / "a.json").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto second = test::RunKestrum(common + " --report " + (dir / "b.json").string());
    ASSERT_EQ(second.exitCode, 0) << second.output;

    auto report = test::ReadJson(dir / "a.json");
    EXPECT_EQ(report["frames"], 30);
    EXPECT_NEAR(report["seconds"].get<double>(), 0.5, 1e-6);
    ASSERT_EQ(report["scenes"].size(), 1u);
    EXPECT_EQ(report["scenes"][0]["frame"], 0);
    EXPECT_EQ(report["scenes"][0]["name"], "Empty");
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    EXPECT_TRUE(report["settings"].is_object());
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
    ASSERT_EQ(report["errors"].size(), 1u) << report.dump(2);
    EXPECT_NE(report["errors"][0]["message"].get<std::string>().find("damaged"), std::string::npos);
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("save.db.damaged-", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "this is not a database, but the player's bytes");
        ++movedAside;
    }
    EXPECT_EQ(movedAside, 1);
}

TEST(HeadlessRun, AFirstSceneThatFailsToLoadIsReportedAndTheRunEndsWithAnError) {
    const auto dir = test::ScratchDir("bad_first_scene");
    test::WriteFile(dir / "content" / "game.json", R"({"firstScene": "Broken"})");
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

}  // namespace
