// Sound, music and vibration of the real game headless: the settings panel's switches are stored, applied at
// once and again after a restart, and the report counts what was heard and felt.
#include <gtest/gtest.h>

#include "play_game.h"

namespace {

using engine::Json;

TEST(Feedback, TheSettingsSwitchesAreStoredAppliedAtOnceAndKeptAfterARestart) {
    // The toggle's own click is heard before it mutes; the close click after it is not.
    const test::Play first = test::RunGame("feedback_settings", R"({"events": [
        {"frame": 50, "click": "SettingsButton"},
        {"frame": 60, "click": "SoundToggle"},
        {"frame": 70, "click": "MusicToggle"},
        {"frame": 80, "click": "VibrationToggle"},
        {"frame": 90, "click": "CloseSettingsButton"},
        {"frame": 100, "quit": true}]})");
    EXPECT_EQ(first.report["sounds"], (Json{{"click", 2}, {"music", 1}}));
    for (const char* key : {"sound", "music", "vibration"}) EXPECT_EQ(first.report["settings"][key], 0) << key;

    // Restarted: the music stays off from the start, and switching the sound back on is heard at once.
    const test::Play second = test::RunGameIn(first.dir, R"({"events": [
        {"frame": 50, "click": "SettingsButton"},
        {"frame": 60, "click": "SoundToggle"},
        {"frame": 70, "click": "CloseSettingsButton"},
        {"frame": 80, "click": "StartButton"},
        {"frame": 100, "quit": true}]})");
    EXPECT_EQ(second.report["sounds"], (Json{{"click", 2}}));
    EXPECT_EQ(second.report["settings"]["sound"], 1);
    EXPECT_EQ(second.report["settings"]["music"], 0);
    EXPECT_EQ(second.report["settings"]["vibration"], 0);
}

TEST(Feedback, TheSwitchesAreNotStoredUntilThePlayerChangesOne) {
    const test::Play play = test::RunGame("feedback_defaults", R"({"events": [{"frame": 60, "quit": true}]})");
    EXPECT_EQ(play.report["sounds"], (Json{{"music", 1}})) << "everything is on by default";
    EXPECT_EQ(play.report["vibrations"], Json::object());
    for (const char* key : {"sound", "music", "vibration"}) EXPECT_FALSE(play.report["settings"].contains(key)) << key;
}

}  // namespace
