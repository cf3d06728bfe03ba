// Walks the real first level's lobby with the stick held straight ahead and reads the run's timeline.
#include <gtest/gtest.h>

#include "run_kestrum.h"

namespace {

// No --frames limit is passed; the scripts used here each end the run with a "quit" event. The
// checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
engine::Json PlayLevel(const std::string& name, const std::string& script) {
    const auto dir = test::ScratchDir(name);
    test::WriteFile(dir / "script.json", script);
    const auto run = test::RunKestrum(
        "--headless --content " + std::string(KESTRUM_SOURCE_DIR) + "/content --save " +
        (dir / "save.db").string() + " --analytics " + (dir / "events.jsonl").string() + " --report " +
        (dir / "report.json").string() + " --input " + (dir / "script.json").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    engine::Json report = test::ReadJson(dir / "report.json");
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
    return report;
}

// Copies the matching entries in timeline order, which the tests rely on when they take the first,
// the third or the last of them.
std::vector<engine::Json> Named(const engine::Json& report, const std::string& event) {
    std::vector<engine::Json> out;
    for (const auto& e : report["timeline"])
        if (e["event"] == event) out.push_back(e);
    return out;
}

TEST(LobbyWalk, StraightAheadInTheTutorialCollectsGrowsAndReachesTheMeter) {
    // The stick is held from frame 60 for 780 frames, so until frame 840. The tap at 900 then
    // comes with the stick released, and the quit at 960 leaves 60 frames after it.
    const engine::Json report = PlayLevel("lobby_walk", R"({"events": [
        {"frame": 40, "click": "StartButton"},
        {"frame": 60, "joystick": [0, 1], "frames": 780},
        {"frame": 900, "tap": true},
        {"frame": 960, "quit": true}]})");
    const auto states = Named(report, "character-state");
    ASSERT_GE(states.size(), 3u) << report["timeline"].dump(1);
    EXPECT_EQ(states[0]["state"], "InLobby");
    EXPECT_EQ(states[1]["state"], "PickUpPutters");
    EXPECT_EQ(states[2]["state"], "DriveBall");
    const auto pickups = Named(report, "pickup");
    EXPECT_GE(pickups.size(), 3u);
    EXPECT_FALSE(Named(report, "evolve").empty());
    ASSERT_EQ(Named(report, "meter-show").size(), 1u);
    EXPECT_EQ(Named(report, "meter-show")[0]["frame"], states[2]["frame"])
        << "the meter shows at the finish zone";
    const auto stops = Named(report, "meter-stop");
    ASSERT_EQ(stops.size(), 1u);
    // The meter has to stop in the very frame of the scripted tap.
    EXPECT_EQ(stops[0]["frame"], 900);
    EXPECT_TRUE(stops[0]["zone"].is_number_integer());
    // Whole seconds at 60 frames each, with the fraction dropped: 659 frames count as 10, so
    // anything from 600 to 1559 frames passes both limits.
    const int seconds = (states[2]["frame"].get<int>() - states[1]["frame"].get<int>()) / 60;
    EXPECT_GE(seconds, 10) << "the straight walk takes between 10 and 25 seconds";
    EXPECT_LE(seconds, 25);

    const engine::Json& character = report["character"];
    EXPECT_EQ(character["state"], "DriveBall");
    // The score at the end of the run must equal the one recorded with the last pickup, so nothing
    // may change it afterwards.
    EXPECT_EQ(character["score"], pickups.back()["score"]);
    EXPECT_EQ(character["scoreMax"], 26);
    EXPECT_EQ(character["level"], Named(report, "evolve").back()["level"]);
    EXPECT_GT(character["viewScale"].get<double>(), 1);
}

TEST(LobbyWalk, WalkingToTheFinishWithoutPressingStartStillPlaysTheLevelToItsWin) {
    // Taps through both strikes, whenever they come; a tap elsewhere changes nothing.
    std::string taps;
    // Gives 51 taps, at frames 900, 1000 and so on up to 5900. Each entry ends with a comma
    // because the quit event follows it in the array.
    for (int frame = 900; frame < 6000; frame += 100) taps += R"({"frame": )" + std::to_string(frame) + R"(, "tap": true},)";
    const engine::Json report = PlayLevel("walk_without_start", R"({"events": [
        {"frame": 60, "joystick": [0, 1], "frames": 780},)" + taps + R"(
        {"frame": 6000, "quit": true}]})");
    const auto phases = Named(report, "phase");
    const auto strike = Named(report, "character-state");
    ASSERT_GE(phases.size(), 3u) << report["timeline"].dump(1);
    ASSERT_GE(strike.size(), 3u);
    EXPECT_EQ(phases[1]["name"], "Run");
    // Index 2 is the third state change, so the test needs the character to pass through the same
    // order of states as in the walk above.
    EXPECT_EQ(phases[1]["frame"], strike[2]["frame"]) << "the lobby is left when the first strike begins";
    EXPECT_EQ(phases[2]["name"], "Win");
    EXPECT_EQ(report["levels"][0]["result"], "Complete");
}

TEST(LobbyWalk, TheReportHasNoCharacterBeforeALevelIsLoaded) {
    const engine::Json report = PlayLevel("no_character", R"({"events": [{"frame": 2, "quit": true}]})");
    // Tells a missing key from a null one: the report must name the character even when there is
    // none.
    ASSERT_TRUE(report.contains("character"));
    EXPECT_TRUE(report["character"].is_null());
}

}  // namespace
