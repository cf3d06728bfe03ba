// The game's answers to recorded gameplay milestones, through the authored cue table of the real content.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/camera/camera_brain.h"
#include "engine/haptics/haptics.h"
#include "engine/report/timeline.h"
#include "engine/ui/ui_image.h"
#include "game/services/feedback_settings.h"
#include "game/services/game_feedback.h"
#include "game/ui/ui_feel.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::Json;

// The build must define KESTRUM_SOURCE_DIR as a string; the sounds and the cue table are read from
// the content folder below it.
const std::string kContent = std::string(KESTRUM_SOURCE_DIR) + "/content";

// Runs the authored cue table against the engine's services and counts their answers. Each test
// calls Start() itself, after any change to the store, because the stored switches apply from the
// start on.
class GameFeedbackTest : public test::GameFixture {
protected:
    GameFeedbackTest() {
        timeline_ = &engine_.Add(std::make_unique<engine::Timeline>(engine_.time()));
        audio_ = &engine_.Add(
            std::make_unique<engine::Audio>(engine_.time(), kContent, std::make_unique<engine::SilentOutput>()));
        haptics_ = &engine_.Add(std::make_unique<engine::Haptics>());
        brain_ = &engine_.Add(std::make_unique<engine::CameraBrain>());
        // Copies the authored table into the fixture's own content, from which Start() loads it,
        // so an edit to that table can change the outcome of these tests. A file that can't be
        // opened gives an empty text here rather than an error.
        std::ifstream in(kContent + "/feedback/FeedbackCues.asset.json");
        std::stringstream text;
        text << in.rdbuf();
        WriteContent("feedback/FeedbackCues.asset.json", text.str());
    }
    void Start() {
        auto& cues = content_->Load<Client::Services::FeedbackCues>("feedback/FeedbackCues.asset.json");
        StartScene("Feedback", [&](engine::Scene& scene) {
            scene.CreateObject("LevelLoop").AddComponent<Client::Services::GameFeedback>()._cues = &cues;
            auto& overlay = scene.CreateObject("Flash");
            flashImage_ = &overlay.AddComponent<engine::UiImage>();
            overlay.AddComponent<Client::Ui::UiFlash>()._graphic = flashImage_;
        });
    }
    // What one recorded event made heard and felt: {"sounds": {...}, "vibrations": {...}}, new counts only.
    Json Answer(const std::string& event, const Json& fields) {
        const Json sounds = audio_->ReportJson(), pulses = haptics_->ReportJson();
        timeline_->Record(event, fields);
        return {{"sounds", Delta(sounds, audio_->ReportJson())}, {"vibrations", Delta(pulses, haptics_->ReportJson())}};
    }
    // Goes through the later report only. A new name counts from 0 and an unchanged one is left
    // out: {"music": 1} before and {"music": 1, "coin": 1} after give {"coin": 1}.
    static Json Delta(const Json& before, const Json& after) {
        Json out = Json::object();
        for (const auto& [name, count] : after.items())
            if (count != before.value(name, Json(0))) out[name] = count.get<int>() - before.value(name, 0);
        return out;
    }

    engine::Timeline* timeline_ = nullptr;
    engine::Audio* audio_ = nullptr;
    engine::Haptics* haptics_ = nullptr;
    engine::CameraBrain* brain_ = nullptr;
    engine::UiImage* flashImage_ = nullptr;
};

TEST_F(GameFeedbackTest, EachMilestoneSoundsAndVibratesAsTheCueTableSays) {
    Start();
    struct Case {
        const char* event;
        Json fields;
        Json sounds;
        Json vibrations;
    };
    // An empty object, not null: Delta returns an empty object when nothing changed, and the
    // comparison tells the two apart.
    const Json none = Json::object();
    // The rows run one after another in one scene, and taking differences keeps the counts of
    // earlier rows out. A gate without "work" counts as a rise only if after is greater than
    // before: 10 to 20 is up, while 20 to 10 and 5 to 5 are both down.
    const std::vector<Case> cases = {
        {"pickup", {{"item", "Cube"}}, {{"pickup", 1}}, {{"pickup", 1}}},
        {"too-weak", none, {{"too-weak", 1}}, none},
        {"evolve", {{"level", 2}}, {{"level-up", 1}}, none},
        {"meter-zone", {{"zone", 1}}, {{"meter-tick", 1}}, none},
        {"meter-stop", {{"zone", 3}}, {{"meter-stop", 1}}, none},
        {"ball-strength", {{"value", 40}}, {{"strike", 1}}, {{"strike", 1}}},
        {"gate", {{"method", "Add"}, {"before", 10}, {"after", 20}}, {{"gate-up", 1}}, none},
        {"gate", {{"method", "Divide"}, {"before", 20}, {"after", 10}}, {{"gate-down", 1}}, none},
        {"gate", {{"method", "Multiply"}, {"before", 5}, {"after", 5}}, {{"gate-down", 1}}, none},
        {"coin", none, {{"coin", 1}}, none},
        {"jump", none, {{"jump", 1}}, none},
        {"boss-fall", none, {{"boss-hit", 1}}, {{"boss-hit", 1}}},
        {"boss-rest", {{"range", 2}}, {{"boss-land", 1}}, none},
        {"target-smash", none, {{"smash", 1}}, none},
        {"chest", none, {{"chest", 1}}, none},
        {"phase", {{"name", "Win"}}, {{"win", 1}}, {{"win", 1}}},
        {"phase", {{"name", "Fail"}}, {{"fail", 1}}, none},
        {"phase", {{"name", "Run"}}, none, none},
        {"money", {{"amount", 100}}, none, none},
        {"gate", {{"method", "Add"}}, {{"gate-down", 1}}, none},  // no numbers to compare: not a rise
        // A gate that keeps working on the ball ten times a second, up to its bound and on, says nothing.
        {"gate", {{"work", "Stay"}, {"before", 10}, {"after", 11}}, none, none},
        {"gate", {{"work", "Stay"}, {"before", 100}, {"after", 100}}, none, none},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the rows share one assertion.
        SCOPED_TRACE(std::string(c.event) + " " + c.fields.dump());
        EXPECT_EQ(Answer(c.event, c.fields), (Json{{"sounds", c.sounds}, {"vibrations", c.vibrations}}));
    }
    EXPECT_TRUE(Problems().empty()) << "every sound the table names exists: " << ::testing::PrintToString(Problems());
}

TEST_F(GameFeedbackTest, StrikesAndTheBossHitShakeTheCameraAndGateChangesFlashTheScreen) {
    Start();
    Answer("coin", Json::object());
    EXPECT_FALSE(brain_->shaking());
    Answer("ball-strength", {{"value", 40}});
    EXPECT_TRUE(brain_->shaking());
    // The strike's shake has to end first, or the check after the boss fall would pass on what is
    // left of it.
    StepSeconds(1);
    EXPECT_FALSE(brain_->shaking());
    Answer("boss-fall", Json::object());
    EXPECT_TRUE(brain_->shaking());

    EXPECT_EQ(flashImage_->color.a, 0);
    Answer("gate", {{"before", 3}, {"after", 1}});
    // Checked without a Step, so the alpha must rise within the event itself; half a second later
    // it is back at 0.
    EXPECT_GT(flashImage_->color.a, 0.3f);
    StepSeconds(0.5f);
    EXPECT_EQ(flashImage_->color.a, 0) << "the flash fades out";
    Answer("gate", {{"work", "Stay"}, {"before", 3}, {"after", 4}});
    EXPECT_EQ(flashImage_->color.a, 0) << "a gate at work all the time would strobe";
}

TEST_F(GameFeedbackTest, TheMusicStartsWithTheLoopAndTheStoredSwitchesApplyFromTheStart) {
    // Both switches are stored as off before Start(), and the music still starts once, since it
    // has a switch of its own.
    store_->SetInt(Client::Services::kSoundKey, 0);
    store_->SetInt(Client::Services::kVibrationKey, 0);
    Start();
    EXPECT_EQ(audio_->ReportJson(), (Json{{"music", 1}}));
    // With both switches on, a win gives one sound and one vibration, so two empty answers show
    // that the stored values are obeyed.
    EXPECT_EQ(Answer("phase", {{"name", "Win"}}), (Json{{"sounds", Json::object()}, {"vibrations", Json::object()}}));
    // Takes effect in the running scene, with no restart: the next coin is heard.
    Client::Services::SetFeedbackOn(engine_, Client::Services::kSoundKey, true);
    EXPECT_EQ(Answer("coin", Json::object())["sounds"], (Json{{"coin", 1}}));
    Client::Services::SetFeedbackOn(engine_, Client::Services::kMusicKey, false);
    EXPECT_TRUE(audio_->muted(engine::AudioChannel::Music));
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(store_->GetInt("music", -1), 0);
    EXPECT_EQ(store_->writes.back(), "flush") << "a switch is stored durably at once";
}

}  // namespace
