// Plays the real game headless with scripted input and checks what the run reports and stores.
#include <gtest/gtest.h>

#include "play_game.h"

namespace {

using test::Play;
using test::RunGame;

// Keeps load order and repeats, so a restarted level shows up as the same name twice in a row.
std::vector<std::string> SceneNames(const engine::Json& report) {
    std::vector<std::string> names;
    for (const auto& s : report["scenes"]) names.push_back(s["name"]);
    return names;
}

// Joins status and name into one string, such as "Start Level 1", so a test can compare the whole
// sequence, order included, in one check.
std::vector<std::string> Events(const engine::Json& report) {
    std::vector<std::string> events;
    for (const auto& e : report["analytics"])
        events.push_back(e["status"].get<std::string>() + " " + e["name"].get<std::string>());
    return events;
}

using Strings = std::vector<std::string>;

// Start, win by the debug key, look at the new item, collect the reward and go on.
const char* kWinScript = R"({"events": [
    {"frame": 60, "click": "StartButton"},
    {"frame": 80, "key": "F1"},
    {"frame": 180, "click": "ContinueButton"},
    {"frame": 200, "click": "NextButton"}]})";

// Quits without pressing Start, so what is stored comes from loading the lobby alone.
TEST(GameFlow, AFirstRunStartsAtTheFirstLevelAndStoresTheDefaultsOnExit) {
    const Play play = RunGame("first_run", R"({"events": [{"frame": 90, "quit": true}]})");
    EXPECT_EQ(SceneNames(play.report), (Strings{"Boot", "Level1"}));
    EXPECT_EQ(play.report["level"]["index"], 0);
    EXPECT_EQ(play.report["level"]["number"], 1);
    EXPECT_EQ(play.report["money"], 0);
    // These are the stored values themselves. Structured ones are kept as JSON text, so the
    // comparisons below also fix the key order and spacing of that text.
    const auto& settings = play.report["settings"];
    EXPECT_EQ(settings["money"], 0);
    EXPECT_EQ(settings["pm"], R"({"skinName":"PlayerSkinA"})");
    EXPECT_FALSE(settings.contains("level")) << "the level is stored only when it advances";
    EXPECT_EQ(settings["player-skins"],
              R"({"isOpenArray":[true,false,false,false,false,false,false,false],"watchRvCount":[0,0,0,0,0,0,0,0],)"
              R"("experience":0,"selectedId":0})")
        << "the lobby of level 1 opens the first skin";
    EXPECT_TRUE(Events(play.report).empty()) << "nothing was started";
}

TEST(GameFlow, WinningGoesThroughTheNewItemToTheSecondLevelAndStoresIt) {
    // The script has no quit event; --levels 1 ends the run, after the next level has loaded,
    // which is why Level2 is among the scenes.
    const Play play = RunGame("win", kWinScript, "--levels 1");
    EXPECT_EQ(SceneNames(play.report), (Strings{"Boot", "Level1", "Level2"}));
    EXPECT_EQ(Events(play.report), (Strings{"Start Level 1", "Complete Level 1"}));
    // The stored level is an index from zero while the reported number counts from one, so 1 here
    // and 2 below mean the same level.
    EXPECT_EQ(play.report["settings"]["level"], 1);
    EXPECT_EQ(play.report["level"]["number"], 2);
    // Reads the file separately from the report, since the report could list events that never
    // reached the disk.
    std::ifstream events(play.dir / "events.jsonl");
    std::string line;
    int lines = 0;
    while (std::getline(events, line)) ++lines;
    EXPECT_EQ(lines, 2) << "the events also reach the analytics file";
}

// The restart leads back to the lobby, so the script has to click Start a second time, and that
// click produces the second Start event. The level key stays absent because a failure doesn't
// advance the level.
TEST(GameFlow, FailingAndRestartingPlaysTheSameLevelAgainWithANewStartAndStoresNothingNew) {
    const Play play = RunGame("fail", R"({"events": [
        {"frame": 60, "click": "StartButton"},
        {"frame": 80, "key": "F2"},
        {"frame": 160, "click": "RestartButton"},
        {"frame": 260, "click": "StartButton"},
        {"frame": 280, "quit": true}]})");
    EXPECT_EQ(SceneNames(play.report), (Strings{"Boot", "Level1", "Level1"}));
    EXPECT_EQ(Events(play.report), (Strings{"Start Level 1", "Fail Level 1", "Start Level 1"}));
    EXPECT_FALSE(play.report["settings"].contains("level"));
}

// The store is filled before the run with index 9, which is level 10. Winning moves the index on
// to 10 and the number to 11, but the scene loaded is Level3: the number keeps growing while the
// scenes start over, leaving out Level1 and Level2.
TEST(GameFlow, PlayingPastTheLastLevelLoopsWithoutTheTutorialLevels) {
    const Play play = RunGame("loop", kWinScript, "--levels 1", [](engine::SettingsStore& store) {
        store.SetInt("level", 9);
    });
    EXPECT_EQ(SceneNames(play.report), (Strings{"Boot", "Level10", "Level3"}));
    EXPECT_EQ(Events(play.report), (Strings{"Start Level 10", "Complete Level 10"}));
    EXPECT_EQ(play.report["settings"]["level"], 10);
    EXPECT_EQ(play.report["level"]["number"], 11);
}

// Picks the events of one kind from the whole run in the order they happened; an event that never
// occurred gives an empty vector.
std::vector<engine::Json> Timeline(const engine::Json& report, const std::string& event) {
    std::vector<engine::Json> out;
    for (const auto& e : report["timeline"])
        if (e["event"] == event) out.push_back(e);
    return out;
}

// Money from earlier levels buys a skin by scripted clicks on the popup's slots; the bought skin is worn at
// once and, after a restart, is still open, selected and worn.
TEST(GameFlow, ASkinBoughtAndSelectedInThePopupIsStoredAndWornAfterARestart) {
    // Not const, because the restart below replaces it with the second run's result.
    Play play = RunGame("skins", R"({"events": [
        {"frame": 60, "click": "SkinsButton"},
        {"frame": 80, "click": "Slot2/BuyButton"},
        {"frame": 90, "click": "Slot2/SelectButton"},
        {"frame": 100, "click": "CloseSkinsButton"},
        {"frame": 110, "quit": true}]})",
                        "", [](engine::SettingsStore& store) {
                            // Index 2 is level 3. The money covers the price of 300 once and
                            // leaves 150, so the balance shows that exactly one purchase was
                            // charged.
                            store.SetInt("level", 2);
                            store.SetInt("money", 450);
                        });
    const auto bought = Timeline(play.report, "skin-bought");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["slot"], 2);
    EXPECT_EQ(bought[0]["price"], 300);
    EXPECT_EQ(bought[0]["balance"], 150);
    const auto selected = Timeline(play.report, "skin-selected");
    // The buy and select clicks together must log a single selection.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]["skin"], "PlayerSkinC");
    EXPECT_EQ(play.report["character"]["skin"], "PlayerSkinC");
    EXPECT_EQ(play.report["money"], 150);

    // RunGameIn plays on in the first run's folder and so finds its save; RunGame with a store
    // callback would set the money and level again.
    play = test::RunGameIn(play.dir, R"({"events": [{"frame": 60, "click": "SkinsButton"}, {"frame": 70, "quit": true}]})");
    EXPECT_EQ(play.report["character"]["skin"], "PlayerSkinC");
    EXPECT_EQ(play.report["money"], 150);
    // The setting is JSON held in a string, so it is parsed again before single fields can be
    // compared.
    const auto stored = engine::Json::parse(play.report["settings"]["player-skins"].get<std::string>());
    EXPECT_EQ(stored["isOpenArray"], engine::Json::parse("[true,true,true,false,false,false,false,false]"))
        << "skins A and B opened by level 3, C bought";
    // Slots count from zero, so 2 is the third skin, PlayerSkinC.
    EXPECT_EQ(stored["selectedId"], 2);
}

}  // namespace
