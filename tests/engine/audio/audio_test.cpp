// The mixer facade's rules, against an output that records what it is told.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/wav_data.h"
#include "engine/core/log.h"

namespace {

// One call received by the output. Values that a kind of call does not have are recorded as 0 or
// an empty name.
struct Call {
    std::string what;  // "play", "stop", "music", "stop-music"
    int voice = 0;
    std::string name;
    float volume = 0;
    float pitch = 0;
};

// Audio takes ownership of its output, so the calls go into a vector that the test keeps and can
// read at any time.
class RecordingOutput final : public engine::SoundOutput {
public:
    explicit RecordingOutput(std::vector<Call>& calls) : calls_(calls) {}
    // Returns the file's real length, because the mixer needs it to know when a voice is free
    // again. Loading is not recorded.
    double Load(const std::string&, const std::filesystem::path& file) override { return engine::ReadWav(file).seconds(); }
    void Play(int voice, const std::string& name, float volume, float pitch) override {
        calls_.push_back({"play", voice, name, volume, pitch});
    }
    void Stop(int voice) override { calls_.push_back({"stop", voice, "", 0, 0}); }
    void PlayMusic(const std::filesystem::path& file, float volume) override {
        // Only the file name without its extension is kept, so music can be compared by the name
        // it was asked for.
        calls_.push_back({"music", 0, file.stem().string(), volume, 1});
    }
    void StopMusic() override { calls_.push_back({"stop-music", 0, "", 0, 0}); }

private:
    std::vector<Call>& calls_;
};

// A 16-bit mono WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& path, double seconds, int rate = 8000) {
    // Two bytes per frame: 0.1 s at 8000 Hz is 800 frames and 1600 bytes.
    const uint32_t frames = uint32_t(seconds * rate), bytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the bytes as they lie in memory, which on a little-endian machine is the
    // order WAV uses.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // Format chunk: its size, PCM, one channel, frames per second, bytes per second, bytes per
    // frame, bits per sample. The comma operator keeps the writes in this order.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    // 20 samples high and 20 low, a 200 Hz wave at the default rate. The cast keeps the bit
    // pattern of the negative value.
    for (uint32_t i = 0; i < frames; ++i) u16(uint16_t(i % 40 < 20 ? 1000 : -1000));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder for each test name, so tests that run side by side do not touch each other's
        // files.
        root = std::filesystem::path(KESTRUM_BINARY_DIR) / "scratch" / "audio" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sounds");
        WriteWav(root / "sounds/short.wav", 0.1);
        WriteWav(root / "sounds/long.wav", 2.0);
        WriteWav(root / "sounds/theme.wav", 1.0);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(root / "sounds/broken.wav") << "not a wave";
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
    }
    // A second call destroys the previous mixer, and references to it with it. The recorded calls
    // stay until a test clears them.
    engine::Audio& Make(int voices = 4, uint64_t seed = 1) {
        audio = std::make_unique<engine::Audio>(time, root, std::make_unique<RecordingOutput>(calls), seed, voices);
        return *audio;
    }
    // Copies the calls of one kind in the order they came, so an index means the nth call of that
    // kind.
    std::vector<Call> Calls(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

    std::filesystem::path root;
    engine::Time time;
    std::vector<Call> calls;
    // Declared last and so destroyed first, while the clock and the call list it uses still exist.
    std::unique_ptr<engine::Audio> audio;
};

TEST_F(AudioTest, PlaysAndCountsSoundsByName) {
    auto& a = Make();
    a.Play("short");
    a.Play("short");
    a.Play("long", {.volume = 0.5f});
    ASSERT_EQ(Calls("play").size(), 3u);
    EXPECT_EQ(Calls("play")[2].volume, 0.5f);
    EXPECT_EQ(Calls("play")[2].pitch, 1.f);
    // The report counts plays by sound name.
    EXPECT_EQ(a.ReportJson(), (engine::Json{{"long", 1}, {"short", 2}}));
}

TEST_F(AudioTest, AnUnknownOrBrokenSoundWarnsOnceAndIsNotCounted) {
    auto& a = Make();
    // Three rounds with two bad names must leave two problems, one for each name and in the order
    // of first use.
    for (int i = 0; i < 3; ++i) {
        a.Play("missing");
        a.Play("broken");
    }
    EXPECT_TRUE(Calls("play").empty());
    EXPECT_TRUE(a.ReportJson().empty());
    const auto& problems = engine::log::Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].message.find("unknown sound 'missing'"), std::string::npos) << problems[0].message;
    EXPECT_NE(problems[1].message.find("broken.wav"), std::string::npos) << problems[1].message;
    a.Play("short");
    EXPECT_EQ(Calls("play").size(), 1u) << "the others still play";
}

TEST_F(AudioTest, WhenEveryVoiceIsBusyTheOldestIsCut) {
    auto& a = Make(2);
    a.Play("long");   // voice 0
    // Makes voice 0 the older by half a second. Nothing has ended yet, as the long sound lasts 2
    // s.
    time.Advance(0.5f);
    a.Play("long");   // voice 1
    a.Play("short");  // cuts voice 0, the oldest
    // The sound on voice 1 and the one just put on voice 0 both started at 0.5 s, so the order of
    // the plays has to decide which is older.
    a.Play("short");  // cuts voice 1, now the oldest
    EXPECT_EQ(Calls("stop").size(), 2u);
    const auto plays = Calls("play");
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(Calls("stop")[0].voice, 0);
    EXPECT_EQ(plays[2].voice, 0);
    EXPECT_EQ(Calls("stop")[1].voice, 1);
    EXPECT_EQ(plays[3].voice, 1);
    time.Advance(0.2f);  // both short sounds have ended: their voices are free again
    // Forgets the two cuts above, so that any stop found below comes from the next plays.
    calls.clear();
    a.Play("long");
    a.Play("long");
    EXPECT_TRUE(Calls("stop").empty());
}

TEST_F(AudioTest, AHigherPitchEndsSoonerAndFreesItsVoice) {
    auto& a = Make(1);
    a.Play("long", {.pitch = 2});  // 2 s played twice as fast
    time.Advance(1.1f);
    // The long sound ended after 2 / 2 = 1 s. With a single voice, a mixer that ignored the pitch
    // would have to cut it here.
    a.Play("short");
    EXPECT_TRUE(Calls("stop").empty());
}

TEST_F(AudioTest, VariationsStayInTheirRangeAndRepeatForTheSameSeed) {
    auto& a = Make(16, 7);
    // Variations are shares of the base value: volume 0.5 give or take 20% is 0.4 to 0.6, pitch
    // 1.2 give or take 10% is 1.08 to 1.32.
    for (int i = 0; i < 50; ++i) a.Play("short", {.volume = 0.5f, .pitch = 1.2f, .volumeVariation = 0.2f, .pitchVariation = 0.1f});
    const auto first = Calls("play");
    float lowPitch = 9, highPitch = 0;
    for (const Call& c : first) {
        EXPECT_GE(c.volume, 0.4f - 1e-5f);
        EXPECT_LE(c.volume, 0.6f + 1e-5f);
        lowPitch = std::min(lowPitch, c.pitch);
        highPitch = std::max(highPitch, c.pitch);
    }
    EXPECT_GE(lowPitch, 1.08f - 1e-5f);
    EXPECT_LE(highPitch, 1.32f + 1e-5f);
    EXPECT_GT(highPitch - lowPitch, 0.1f) << "the pitch does vary";
    calls.clear();
    // The same seed and the same series of plays must give the same pitches, compared exactly.
    // From here on the first mixer is gone.
    auto& again = Make(16, 7);
    for (int i = 0; i < 50; ++i) again.Play("short", {.volume = 0.5f, .pitch = 1.2f, .volumeVariation = 0.2f, .pitchVariation = 0.1f});
    const auto second = Calls("play");
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].pitch, first[i].pitch);
}

TEST_F(AudioTest, MutedSoundsAreNeitherPlayedNorCountedAndMutingCutsThosePlaying) {
    auto& a = Make();
    a.Play("long");
    a.SetMuted(engine::AudioChannel::Sound, true);
    ASSERT_EQ(Calls("stop").size(), 1u);
    // The cut arrives as one stop with voice -1 instead of the number of the voice that was
    // playing.
    EXPECT_EQ(Calls("stop")[0].voice, -1);
    a.Play("short");
    EXPECT_EQ(Calls("play").size(), 1u);
    a.SetMuted(engine::AudioChannel::Sound, false);
    a.Play("short");
    // Short was asked for twice but counts once, since the muted request is dropped and not made
    // up for after unmuting.
    EXPECT_EQ(a.ReportJson(), (engine::Json{{"long", 1}, {"short", 1}}));
    EXPECT_FALSE(a.muted(engine::AudioChannel::Music)) << "the channels are muted apart";
}

TEST_F(AudioTest, MusicLoopsUntilMutedAndStartsAgainOnUnmute) {
    auto& a = Make();
    a.SetMuted(engine::AudioChannel::Music, true);
    // The request is remembered while muted, with its volume, and carried out on unmuting.
    a.PlayMusic("theme", 0.6f);
    EXPECT_TRUE(Calls("music").empty()) << "muted music waits";
    a.SetMuted(engine::AudioChannel::Music, false);
    ASSERT_EQ(Calls("music").size(), 1u);
    EXPECT_EQ(Calls("music")[0].name, "theme");
    EXPECT_EQ(Calls("music")[0].volume, 0.6f);
    a.SetMuted(engine::AudioChannel::Music, true);
    EXPECT_EQ(calls.back().what, "stop-music");
    a.Play("short");
    EXPECT_EQ(Calls("play").size(), 1u) << "muting music leaves the sounds";
    a.SetMuted(engine::AudioChannel::Music, false);
    // Each start counts, so resuming after a mute makes it two.
    EXPECT_EQ(a.ReportJson()["theme"], 2);
    // Also forgets the music, so the mute and unmute that follow have nothing to start again.
    a.StopMusic();
    a.SetMuted(engine::AudioChannel::Music, true);
    a.SetMuted(engine::AudioChannel::Music, false);
    EXPECT_EQ(Calls("music").size(), 2u) << "stopped music stays stopped";
}

TEST(WavData, ConvertsToTheWantedFormatAndResamplesByPitch) {
    const auto dir = std::filesystem::path(KESTRUM_BINARY_DIR) / "scratch" / "audio";
    std::filesystem::create_directories(dir);
    WriteWav(dir / "half.wav", 0.5, 8000);
    const auto native = engine::ReadWav(dir / "half.wav");
    // Without a wanted format, the file's own rate and channel count are kept.
    EXPECT_EQ(native.rate, 8000);
    EXPECT_EQ(native.channels, 1);
    EXPECT_NEAR(native.seconds(), 0.5, 1e-9);
    const auto device = engine::ReadWav(dir / "half.wav", 44100, 2);
    EXPECT_EQ(device.channels, 2);
    // Converting the rate must not change the length; the wider tolerance leaves room for rounding
    // to whole frames.
    EXPECT_NEAR(device.seconds(), 0.5, 0.01);
    // A pitch of 2 halves the 4000 samples and 0.5 doubles them, give or take one for rounding.
    EXPECT_NEAR(engine::Resample(native, 2).size(), native.samples.size() / 2, 1);
    EXPECT_NEAR(engine::Resample(native, 0.5f).size(), native.samples.size() * 2, 1);
    EXPECT_THROW(engine::ReadWav(dir / "absent.wav"), std::runtime_error);
}

}  // namespace
