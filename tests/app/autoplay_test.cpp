// The built-in player on the real levels, with its per-level results checked against the run's timeline.
#include <gtest/gtest.h>

#include "run_kestrum.h"

namespace {

// Runs the game in a process of its own, with save, analytics and report files in a scratch folder
// named after the test, so tests don't share progress. The options go last on the command line. A
// bad exit code or a reported error is recorded with EXPECT, so the caller still gets the report
// and can check the rest.
engine::Json Autoplay(const std::string& name, const std::string& options) {
    const auto dir = test::ScratchDir(name);
    const auto run = test::RunKestrum("--headless --content " + std::string(KESTRUM_SOURCE_DIR) + "/content --save " +
                                      (dir / "save.db").string() + " --analytics " + (dir / "events.jsonl").string() +
                                      " --report " + (dir / "report.json").string() + " --autoplay " + options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    engine::Json report = test::ReadJson(dir / "report.json");
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
    return report;
}

// The timeline's events from the `index`th "phase Lobby" up to the next one.
std::vector<engine::Json> LevelEvents(const engine::Json& report, int index) {
    std::vector<engine::Json> out;
    // Starts at -1 so that the first Lobby event makes it 0. For Lobby, Run, Win, Lobby, index 0
    // gets the first three events and the second Lobby opens index 1. Events ahead of the first
    // lobby belong to no level.
    int lobbies = -1;
    for (const auto& e : report["timeline"]) {
        if (e["event"] == "phase" && e["name"] == "Lobby") ++lobbies;
        if (lobbies == index) out.push_back(e);
    }
    return out;
}

std::vector<engine::Json> Named(const std::vector<engine::Json>& events, const std::string& event) {
    std::vector<engine::Json> out;
    for (const auto& e : events)
        if (e["event"] == event) out.push_back(e);
    return out;
}

// Gives the first frame at which the phase began, or -1 when it never did, which the callers'
// ASSERT_GT checks turn into a failure.
int PhaseFrame(const std::vector<engine::Json>& events, const std::string& phase) {
    for (const auto& e : events)
        if (e["event"] == "phase" && e["name"] == phase) return e["frame"].get<int>();
    return -1;
}

TEST(Autoplay, WinsTheFirstLevelPlayingThroughTheScreenAlone) {
    const engine::Json report = Autoplay("autoplay_level1", "--levels 1");
    // At least one rather than exactly one, because the next level also loads before the run ends.
    // It must be an ASSERT since the lines below index the array.
    ASSERT_GE(report["levels"].size(), 1u);
    const engine::Json& level = report["levels"][0];
    EXPECT_EQ(level["number"], 1);
    EXPECT_EQ(level["scene"], "Level1");
    EXPECT_EQ(level["result"], "Complete");
    EXPECT_GE(level["reward"].get<int>(), 200);
    EXPECT_GT(level["score"].get<int>(), 0) << "it collected items on the way";
    EXPECT_EQ(report["level"]["number"], 2) << "it clicked through to the next level";
}

TEST(Autoplay, ThreeLevelsResultsMatchTheTimeline) {
    const engine::Json report = Autoplay("autoplay_three", "--levels 3 --seed 7");
    ASSERT_GE(report["levels"].size(), 3u);
    int32_t money = 0;
    for (int i = 0; i < 3; ++i) {
        // Names the level in failure messages, which would otherwise look alike for all three
        // passes.
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const engine::Json& level = report["levels"][static_cast<size_t>(i)];
        const auto events = LevelEvents(report, i);
        EXPECT_EQ(level["number"], i + 1);
        EXPECT_EQ(level["result"], "Complete");
        const int run = PhaseFrame(events, "Run"), win = PhaseFrame(events, "Win");
        ASSERT_GT(run, 0);
        ASSERT_GT(win, run);
        // Frames become seconds at 60 a second: Run at frame 300 and Win at frame 1500 must be
        // reported as 20 seconds.
        EXPECT_NEAR(level["seconds"].get<double>(), (win - run) / 60.0, 1e-3);
        const auto stops = Named(events, "meter-stop");
        ASSERT_EQ(stops.size(), 2u);
        EXPECT_EQ(level["meter1"], stops[0]["zone"]);
        EXPECT_EQ(level["meter2"], stops[1]["zone"]);
        // at(0) throws when the event is missing, so the test fails there instead of reading past
        // an empty vector.
        EXPECT_EQ(level["strengthStart"], Named(events, "ball-strength").at(0)["strength"]);
        const auto gates = Named(events, "gate");
        // A level may be played without touching a gate; then there is no last event to compare
        // the final strength with.
        if (!gates.empty()) {
            EXPECT_EQ(level["strengthEnd"], gates.back()["after"]);
        }
        EXPECT_LE(level["gates"].get<size_t>(), gates.size()) << "a staying gate counts once";
        // The bound above would also accept a count of zero after real gate events; this ties zero
        // to zero.
        EXPECT_EQ(level["gates"].get<size_t>() > 0, !gates.empty());
        EXPECT_EQ(level["coins"].get<size_t>(), Named(events, "coin").size());
        EXPECT_EQ(level["force"], Named(events, "boss-fall").at(0)["force"]);
        const auto rest = Named(events, "boss-rest").at(0);
        EXPECT_EQ(level["range"], rest["range"]);
        EXPECT_EQ(level["reward"], rest["reward"]);
        const auto pickups = Named(events, "pickup");
        // The score in a pickup event is a running total, so the last one holds the level's score.
        // With no pickups the report must say 0.
        EXPECT_EQ(level["score"], pickups.empty() ? engine::Json(0) : pickups.back()["score"]);
        EXPECT_GE(level["moneyAfter"].get<int32_t>(), 0);
        // Overwritten on each pass, so after the loop it holds the balance left by the third
        // level.
        money = level["moneyAfter"].get<int32_t>();
    }
    EXPECT_EQ(report["levels"][3]["moneyAfter"], money) << "the fourth level only loaded";

    // The third level ends over a flying island that a full-strength hit reaches in play: its four chests
    // open on the landing and pay out.
    const auto third = LevelEvents(report, 2);
    EXPECT_EQ(Named(third, "island-land").size(), 1u);
    EXPECT_EQ(Named(third, "chest-open").size(), 4u);
}

// Both runs start from their own empty scratch folder, so neither inherits the other's save.
// Comparing the whole timeline covers frame numbers too: an event that comes one frame later in
// one run fails the test even if the level results agree.
TEST(Autoplay, TheSameSeedAndSkillPlayTheSameGame) {
    const engine::Json a = Autoplay("autoplay_same_a", "--levels 1 --seed 3 --autoplay-skill 0.3");
    const engine::Json b = Autoplay("autoplay_same_b", "--levels 1 --seed 3 --autoplay-skill 0.3");
    EXPECT_EQ(a["levels"], b["levels"]);
    EXPECT_EQ(a["timeline"], b["timeline"]);
}

}  // namespace
