/*
 * Plays sounds and music through SDL_mixer, with each voice number used directly as a mixer
 * channel. The constructor opens the device and learns its real rate and channel count, which Load
 * needs for reading sounds. Play looks up a loaded sound and takes a chunk at the wanted pitch
 * from ChunkFor, which resamples once per pitch and keeps the result. OpenSoundOutput falls back
 * to a silent output when the device cannot be opened.
 */
#include "engine/audio/sdl_mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kDeviceRate = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a tap to sound immediate
}  // namespace

SdlMixerOutput::SdlMixerOutput(int voices) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        throw std::runtime_error(std::string("no audio: ") + SDL_GetError());
    if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, 2, kBufferFrames) < 0) {
        // The message is copied before the shutdown call, which could change it. Each failure path
        // undoes its own setup, as the destructor does not run when a constructor throws.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no audio device: " + reason);
    }
    // The device may change the rate and channel count (sounds are converted to them), not the sample format.
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    if (format != AUDIO_S16SYS) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("the audio device does not take 16-bit samples");
    }
    Mix_AllocateChannels(voices);
}

// Playback is halted before the music and chunks are freed, and they are freed before the mixer
// closes.
SdlMixerOutput::~SdlMixerOutput() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, sound] : sounds_)
        for (auto& [pitch, chunk] : sound.byPitch) Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlMixerOutput::Load(const std::string& name, const std::filesystem::path& file) {
    Sound& sound = sounds_[name];
    sound.wav = ReadWav(file, rate_, channels_);
    return sound.wav.seconds();
}

Mix_Chunk* SdlMixerOutput::ChunkFor(Sound& sound, float pitch) {
    // Pitch is rounded to whole percent to limit the cached copies: 1.257 becomes 126, and 1.004
    // becomes 100, which needs no resampling. The minimum of 1 keeps the ratio above zero.
    const int key = std::max(1, int(std::lround(pitch * 100)));
    auto [it, made] = sound.byPitch.try_emplace(key);
    Chunk& chunk = it->second;
    if (made) {
        chunk.samples = key == 100 ? sound.wav.samples : Resample(sound.wav, float(key) / 100);
        // The mixer reads this buffer in place without copying it, so samples must stay alive and
        // unmoved as long as the chunk.
        chunk.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk.samples.data()),
                                        Uint32(chunk.samples.size() * sizeof(int16_t)));
    }
    return chunk.chunk;
}

void SdlMixerOutput::Play(int voice, const std::string& name, float volume, float pitch) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return;
    Mix_Chunk* chunk = ChunkFor(it->second, pitch);
    if (!chunk) return;
    Mix_Volume(voice, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(voice, chunk, 0);
}

// A voice of -1 halts all channels, which Audio uses when muting.
void SdlMixerOutput::Stop(int voice) {
    Mix_HaltChannel(voice);
}

void SdlMixerOutput::PlayMusic(const std::filesystem::path& file, float volume) {
    // The old music goes first, so a failed load leaves nothing playing and music_ null.
    StopMusic();
    music_ = Mix_LoadMUS(file.string().c_str());
    if (!music_) throw std::runtime_error(file.string() + ": not a readable music file: " + Mix_GetError());
    Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // The -1 loops the music without end, whereas the 0 in Play means no repeats.
    Mix_PlayMusic(music_, -1);
}

void SdlMixerOutput::StopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

}  // namespace engine

namespace engine {

std::unique_ptr<SoundOutput> OpenSoundOutput(int voices) {
    try {
        return std::make_unique<SdlMixerOutput>(voices);
    } catch (const std::runtime_error& e) {
        log::Info("{}: playing without sound", e.what());
        return std::make_unique<SilentOutput>();
    }
}

}  // namespace engine
