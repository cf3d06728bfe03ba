/*
 * Runs the program with good and bad command lines and judges it from outside, by exit code and
 * printed text. The bad cases form a table: the test first writes the faulty scripts and content
 * folders, then starts one process per row and looks for that row's message in the output. Two
 * further tests cover the help text and the automatic player on content that has no game in it.
 */
#include <gtest/gtest.h>

#include "run_kestrum.h"

namespace {

// One row of the table. The name only labels failures, and expectedMessage is a substring of the
// output, so a row can pin the full wording or just the option or file that must be mentioned.
struct BadRun {
    std::string name;
    std::string arguments;
    std::string expectedMessage;
};

TEST(CommandLine, BadOptionsAndScriptsGetOneClearMessageAndANonZeroExit) {
    const auto dir = test::ScratchDir("bad_runs");
    // Cut off in the middle of an event, so the parser reaches the end of the text inside open
    // brackets.
    test::WriteFile(dir / "broken.json", "{\"events\": [ {\"frame\": 1, \"tap\": true ");
    test::WriteFile(dir / "no_events.json", "{\"things\": []}");
    test::WriteFile(dir / "two_actions.json", R"({"events": [{"frame": 3, "tap": true, "key": "F1"}]})");
    test::WriteFile(dir / "bad_key.json", R"({"events": [{"frame": 3, "key": "F99"}]})");
    test::WriteFile(dir / "negative_frame.json", R"({"events": [{"frame": -2, "quit": true}]})");
    test::WriteFile(dir / "unknown_field.json", R"({"events": [{"frame": 2, "quit": true, "when": 1}]})");
    test::WriteFile(dir / "bad_swipe.json", R"({"events": [{"frame": 2, "swipe": [1], "frames": 3}]})");
    // 1e999 follows the JSON grammar but exceeds the range of a double, so this tests number
    // conversion and not syntax. The column expected in the table is that of the number's last
    // character, 27 here.
    test::WriteFile(dir / "huge_frame.json", R"({"events": [{"frame": 1e999, "quit": true}]})");
    // Unlike 1e999, 1e300 fits in a double, so it parses and must be stopped by the limit on
    // coordinates instead.
    test::WriteFile(dir / "huge_point.json", R"({"events": [{"frame": 1, "tap": [1e300, 0]}]})");
    // The same oversized number in game content rather than in an input script; each content case
    // needs its own folder because the program is pointed at a folder.
    test::WriteFile(dir / "huge_game" / "game.json", R"({"firstScene":"Boot","x":1e999})");
    test::WriteFile(dir / "huge_scene" / "game.json", R"({"firstScene":"Level"})");
    test::WriteFile(dir / "huge_scene" / "scenes" / "Level.scene.json",
                    R"({"objects": [{"name": "A", "position": [0, -1e999, 0]}]})");
    // One frame more than the 36000 that a swipe may last.
    test::WriteFile(dir / "long_swipe.json", R"({"events": [{"frame": 2, "swipe": [1, 1], "frames": 36001}]})");
    // One event here plus 100,000 from the loop makes 100,001, just one above the limit.
    std::string manyEvents = R"({"events": [{"frame": 1, "quit": true})";
    for (int i = 0; i < 100'000; ++i) manyEvents += R"(, {"frame": 1, "quit": true})";
    test::WriteFile(dir / "many_events.json", manyEvents + "]}");
    // The padding alone is 4 MiB, or 4194304 bytes. The 12 characters before it and the 2 after it
    // bring the file to the 4194318 bytes named in the expected message. The event list itself is
    // empty, so only the size can be refused.
    test::WriteFile(dir / "huge.json", R"({"events": [)" + std::string(4 * 1024 * 1024, ' ') + "]}");
    const std::string d = dir.string();
    // Several numbers lie just outside an integer range: 18446744073709551616 is 2 to the power of
    // 64 and 2147483648 is 2 to the power of 31. A parser that wrapped around would quietly read
    // the first as 0. The NaN rows matter because NaN compares false with both ends of a range, so
    // a plain "below minimum or above maximum" test lets it through.
    const std::vector<BadRun> runs = {
        {"unknown option", "--headless --fly", "--fly"},
        {"frame time out of range", "--headless --dt 0", "--dt"},
        {"frames not a number", "--headless --frames many", "--frames"},
        {"frame time NaN", "--headless --dt nan", "--dt: expected a finite number from 0.0001 to 1, got 'nan'"},
        {"skill above one", "--headless --autoplay --autoplay-skill 1.5", "--autoplay-skill: expected a finite number from 0 to 1"},
        {"skill NaN", "--headless --autoplay --autoplay-skill nan", "got 'nan'"},
        {"seconds NaN", "--headless --seconds nan", "--seconds: expected a finite number above 0, got 'nan'"},
        {"seconds infinite", "--headless --seconds inf", "got 'inf'"},
        {"frames beyond the largest", "--headless --frames 18446744073709551616", "got '18446744073709551616'"},
        {"levels beyond the largest", "--headless --levels 2147483648", "--levels: expected a whole number"},
        {"negative seed", "--headless --seed -1", "--seed: expected a whole number"},
        {"bad window size", "--headless --window 12x", "--window"},
        {"missing script", "--headless --input " + d + "/absent.json", "absent.json"},
        {"malformed script", "--headless --input " + d + "/broken.json", "broken.json: malformed JSON at line 1"},
        {"script number too large", "--headless --input " + d + "/huge_frame.json",
         "huge_frame.json: /events/0/frame: number out of range: 1e999 (at line 1, column 27)"},
        {"script point too far", "--headless --input " + d + "/huge_point.json", "within +-1000000"},
        {"script without events", "--headless --input " + d + "/no_events.json", "\"events\""},
        {"two actions in one event", "--headless --input " + d + "/two_actions.json", "two actions"},
        {"unknown key", "--headless --input " + d + "/bad_key.json", "F99"},
        {"negative frame", "--headless --input " + d + "/negative_frame.json", "\"frame\""},
        {"unknown field", "--headless --input " + d + "/unknown_field.json", "when"},
        {"swipe with one number", "--headless --input " + d + "/bad_swipe.json", "[x, y]"},
        {"swipe longer than the limit", "--headless --input " + d + "/long_swipe.json", "from 1 to 36000"},
        {"more events than the limit", "--headless --input " + d + "/many_events.json",
         "many_events.json has 100001 events, more than the limit of 100000"},
        {"script larger than the limit", "--headless --input " + d + "/huge.json",
         "huge.json: is 4194318 bytes, more than the limit of 4194304"},
        {"save file is a folder", "--headless --save " + d, "--save: '" + d + "' is a folder"},
        {"save folder missing", "--headless --save " + d + "/absent/s.db", "/absent' does not exist"},
        // Root may write anywhere: then the store itself refuses the folder, with the same clear line.
        {"save folder not writable", "--headless --save /proc/s.db", "/proc"},
        {"content folder without game.json", "--headless --frames 1 --content " + d, "game.json"},
        {"game.json number too large", "--headless --frames 1 --content " + d + "/huge_game",
         "huge_game/game.json: /x: number out of range: 1e999 (at line 1, column 30)"},
        {"scene number too large", "--headless --frames 1 --content " + d + "/huge_scene",
         "scenes/Level.scene.json: /objects/0/position/1: number out of range: -1e999 (at line 1, column 49)"},
    };
    for (const auto& run : runs) {
        // The checks below are EXPECTs, so one failing row doesn't hide the rows after it, and the
        // trace tells which row failed.
        SCOPED_TRACE(run.name);
        const auto result = test::RunKestrum(run.arguments);
        EXPECT_NE(result.exitCode, 0) << result.output;
        // By shell convention a process killed by a signal reports 128 plus the signal number, for
        // example 139 for a segmentation fault. Without this check a crash would pass as a
        // non-zero exit.
        EXPECT_LT(result.exitCode, 128) << "must not die of a signal: " << result.output;
        EXPECT_NE(result.output.find(run.expectedMessage), std::string::npos) << result.output;
    }
    // Nothing in the folder was renamed or moved aside.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    // One row passes this very folder as the save file, so it must still be a folder afterwards.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// Checks a sample of the options, not the full list, so adding an option doesn't break the test.
TEST(CommandLine, HelpListsTheOptionsAndSucceeds) {
    const auto result = test::RunKestrum("--help");
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--headless", "--input", "--report", "--screenshot", "--levels", "--seed"})
        EXPECT_NE(result.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, AutoplayOnScenesWithoutAGameWaitsQuietly) {
    const auto help = test::RunKestrum("--help");
    EXPECT_NE(help.output.find("--autoplay-skill"), std::string::npos) << help.output;

    // The frame count bounds the run, as a scene without a game gives the player no level to
    // finish.
    const auto dir = test::ScratchDir("autoplay");
    const auto run = test::RunKestrum("--headless --autoplay --frames 60 --content " + std::string(KESTRUM_SOURCE_DIR) +
                                      "/tests/app/fixtures/empty --save " + (dir / "save.db").string() +
                                      " --analytics " + (dir / "events.jsonl").string() +
                                      " --report " + (dir / "report.json").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto report = test::ReadJson(dir / "report.json");
    EXPECT_TRUE(report["errors"].empty()) << report.dump();
    // The list must be there and be empty: a null would not compare equal to an empty array.
    EXPECT_EQ(report["levels"], engine::Json::array());
}

}  // namespace
