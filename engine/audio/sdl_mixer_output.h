#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/sound_output.h"
#include "engine/audio/wav_data.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// The sound device through SDL2_mixer: one mixer channel per voice, music as SDL_mixer's looping track.
// Pitch is made by resampling; each pitch in steps of 1/100 is made once per sound and kept.
class SdlMixerOutput final : public SoundOutput {
public:
    // Opens the default audio device; throws std::runtime_error when there is none.
    explicit SdlMixerOutput(int voices);
    ~SdlMixerOutput() override;
    SdlMixerOutput(const SdlMixerOutput&) = delete;
    SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

    double Load(const std::string& name, const std::filesystem::path& file) override;
    void Play(int voice, const std::string& name, float volume, float pitch) override;
    void Stop(int voice) override;
    void PlayMusic(const std::filesystem::path& file, float volume) override;
    void StopMusic() override;

private:
    struct Chunk {
        std::vector<int16_t> samples;  // the chunk plays from this buffer, so it lives as long as the chunk
        Mix_Chunk* chunk = nullptr;
    };
    struct Sound {
        WavData wav;  // in the device's rate and channels
        std::map<int, Chunk> byPitch;  // keyed by pitch × 100
    };
    Mix_Chunk* ChunkFor(Sound& sound, float pitch);

    int rate_ = 0;
    int channels_ = 0;
    std::map<std::string, Sound> sounds_;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine

namespace engine {

// The sound device when there is one; otherwise (logged) a silent output, so the game plays on mute.
std::unique_ptr<SoundOutput> OpenSoundOutput(int voices);

}  // namespace engine
