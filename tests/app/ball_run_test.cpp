// Plays the real first level from the lobby to the win with the stick held ahead, taps and no swipes, and
// checks the ball run and the finish from the run's timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_kestrum.h"

namespace {

std::vector<engine::Json> Named(const engine::Json& report, const std::string& event) {
    std::vector<engine::Json> out;
    for (const auto& e : report["timeline"])
        if (e["event"] == event) out.push_back(e);
    return out;
}

// What a gate leaves of `before` (bound 100), worked out independently of the game's code.
int64_t GateResult(const std::string& method, int64_t before, int64_t value) {
    auto clamp = [](int64_t v) { return std::max<int64_t>(0, std::min<int64_t>(v, 100)); };
    if (method == "Plus") return value > 0 ? clamp(before + value) : before;
    if (method == "Minus") return value > 0 ? clamp(before - value) : before;
    if (method == "Division") return value == 0 ? 0 : clamp(before / value);
    return clamp(before * value);
}

TEST(BallRun, TheTutorialPlaysFromTheLobbyToAWinWithoutASwipe) {
    const auto dir = test::ScratchDir("ball_run_tutorial");
    // The second meter shows about two seconds after the ball reaches the rack; the taps from there on stop
    // it.
    std::string events = R"({"frame": 40, "click": "StartButton"},
        {"frame": 60, "joystick": [0, 1], "frames": 780},
        {"frame": 900, "tap": true})";
    for (int frame = 2950; frame <= 3250; frame += 60)
        events += R"(, {"frame": )" + std::to_string(frame) + R"(, "tap": true})";
    test::WriteFile(dir / "script.json", R"({"events": [)" + events + "]}");
    const auto run = test::RunKestrum(
        "--headless --content " + std::string(KESTRUM_SOURCE_DIR) + "/content --save " +
        (dir / "save.db").string() + " --analytics " + (dir / "events.jsonl").string() + " --report " +
        (dir / "report.json").string() + " --input " + (dir / "script.json").string() + " --seconds 75");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Json report = test::ReadJson(dir / "report.json");
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);

    bool won = false;
    for (const auto& e : report["analytics"]) won |= e["status"] == "Complete" && e["name"] == "Level 1";
    EXPECT_TRUE(won) << report["analytics"].dump(1);

    const auto strength = Named(report, "ball-strength");
    ASSERT_EQ(strength.size(), 1u);
    std::vector<std::string> states;
    for (const auto& e : Named(report, "ball-state")) states.push_back(e["state"]);
    EXPECT_EQ(states, (std::vector<std::string>{"JumpToPlatform", "Move", "JumpToRack"}));

    // Every gate of the tutorial spans the track: the ball passes all three, each result following from its
    // input.
    const auto gates = Named(report, "gate");
    ASSERT_EQ(gates.size(), 3u) << report["timeline"].dump(1);
    int64_t carried = strength[0]["strength"];
    for (const auto& gate : gates) {
        EXPECT_EQ(gate["before"], carried) << "a gate starts from what the last one left";
        EXPECT_EQ(gate["after"], GateResult(gate["method"], gate["before"], gate["value"])) << gate.dump();
        carried = gate["after"];
    }
    EXPECT_GE(Named(report, "coin").size(), 5u);
    EXPECT_FALSE(Named(report, "jump").empty());
    EXPECT_EQ(Named(report, "rack").size(), 1u);
    EXPECT_FALSE(Named(report, "money").empty()) << "coins reach the counter";

    const auto falls = Named(report, "boss-fall");
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_GE(falls[0]["force"].get<int>(), 10);
    const auto rests = Named(report, "boss-rest");
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_GE(rests[0]["range"].get<int>(), 1);
    EXPECT_EQ(rests[0]["reward"].get<int>(), rests[0]["range"].get<int>() * 100);
    EXPECT_LE(rests[0]["frame"].get<int>() - falls[0]["frame"].get<int>(), 10 * 60)
        << "the boss rests within seconds, a hop included";
}

}  // namespace
