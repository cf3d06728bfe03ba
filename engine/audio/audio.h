#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_output.h"
#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {

enum class AudioChannel { Sound, Music };

// How one sound is played: a volume and a pitch (1 as recorded), each varied at random by up to the
// given fraction either way so repeated sounds do not sound mechanical.
struct SoundPlay {
    float volume = 1;
    float pitch = 1;
    float volumeVariation = 0;
    float pitchVariation = 0;
};

// Sound effects and music by name: the content file sounds/NAME.wav. A fixed number of voices play at
// once; a sound that finds none free cuts the oldest. Each channel (sound, music) can be muted; a muted
// sound is not played and not counted. Every sound started is counted by name, with or without a device.
class Audio final : public Polymorphic {
public:
    static constexpr int kDefaultVoices = 16;

    // `seed` drives the variations apart from the game's random source, so muting changes no gameplay.
    Audio(const Time& time, std::filesystem::path contentRoot, std::unique_ptr<SoundOutput> output,
          uint64_t seed = 1, int voices = kDefaultVoices);

    // An unknown or unreadable sound is warned about once, then ignored.
    void Play(std::string_view name, const SoundPlay& how = {});
    // Loops the named music until StopMusic, replacing any other; while music is muted it starts on unmute.
    void PlayMusic(std::string_view name, float volume = 1);
    void StopMusic();

    void SetMuted(AudioChannel channel, bool muted);
    bool muted(AudioChannel channel) const { return channel == AudioChannel::Sound ? soundMuted_ : musicMuted_; }

    // {"name": times started, ...} for the run report; music counts each time it starts.
    Json ReportJson() const;

private:
    struct Voice {
        uint64_t started = 0;  // 0: free
        double endsAt = 0;
    };
    // The content file of a sound name, or nullopt (warned once) when there is none.
    std::optional<std::filesystem::path> FileOf(std::string_view name);
    // The sound's length, loading it on first use; nullopt when it cannot be played.
    std::optional<double> Length(const std::string& name);
    int TakeVoice();
    void StartMusic();

    const Time& time_;
    std::filesystem::path contentRoot_;
    std::unique_ptr<SoundOutput> output_;
    Random random_;
    std::vector<Voice> voices_;
    uint64_t nextStart_ = 1;
    std::map<std::string, double, std::less<>> lengths_;
    std::set<std::string, std::less<>> broken_;  // warned about once
    std::map<std::string, uint64_t, std::less<>> counts_;
    std::string music_;
    float musicVolume_ = 1;
    bool soundMuted_ = false;
    bool musicMuted_ = false;
};

}  // namespace engine
