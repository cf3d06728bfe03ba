#pragma once
#include <SDL_audio.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// A WAV file's samples as signed 16-bit interleaved frames.
struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0; }
};

// Reads a WAV file, converted to `rate` and `channels` (0 keeps the file's own). Throws std::runtime_error
// naming the file and the reason when it is missing or malformed.
WavData ReadWav(const std::filesystem::path& file, int rate = 0, int channels = 0);

// The same frames played `pitch` times faster (linear interpolation): higher and shorter above 1.
std::vector<int16_t> Resample(const WavData& wav, float pitch);

}  // namespace engine
