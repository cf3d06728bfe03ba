/*
 * Turns WAV files into signed 16-bit samples through SDL's converter, and makes faster or slower
 * copies of them. ReadWav loads a file, converts it in a scratch buffer and copies the result out.
 * Resample reads such a result without changing it, so one WavData can serve many pitches.
 */
#include "engine/audio/wav_data.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

WavData ReadWav(const std::filesystem::path& file, int rate, int channels) {
    SDL_AudioSpec stored;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &stored, &buffer, &length))
        throw std::runtime_error(file.string() + ": not a readable WAV file: " + SDL_GetError());
    // Frees SDL's buffer on every way out, also when a conversion error below throws.
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);

    WavData wav{rate ? rate : stored.freq, channels ? channels : stored.channels, {}};
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, stored.format, stored.channels, stored.freq, AUDIO_S16SYS, Uint8(wav.channels), wav.rate) < 0)
        throw std::runtime_error(file.string() + ": cannot convert its sample format: " + SDL_GetError());
    // SDL converts in place, so the buffer must have room for the data at its largest, len_mult
    // times the input.
    std::vector<Uint8> bytes(size_t(length) * std::max(cvt.len_mult, 1));
    std::memcpy(bytes.data(), buffer, length);
    cvt.buf = bytes.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw std::runtime_error(file.string() + ": cannot convert its sample format: " + SDL_GetError());
    const size_t converted = cvt.needed ? size_t(cvt.len_cvt) : length;
    wav.samples.resize(converted / sizeof(int16_t));
    std::memcpy(wav.samples.data(), bytes.data(), wav.samples.size() * sizeof(int16_t));
    return wav;
}

std::vector<int16_t> Resample(const WavData& wav, float pitch) {
    const size_t frames = wav.frames();
    const int ch = wav.channels;
    if (frames == 0 || pitch <= 0) return {};
    // 100 frames give 50 at pitch 2 and 200 at pitch 0.5; a very high pitch still gives one.
    const size_t outFrames = std::max<size_t>(1, size_t(double(frames) / pitch));
    std::vector<int16_t> out(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = double(i) * pitch;
        const size_t a = std::min(size_t(at), frames - 1);
        // Past the last frame there is nothing to blend with, so that frame is held.
        const size_t b = std::min(a + 1, frames - 1);
        const double t = at - double(a);
        for (int c = 0; c < ch; ++c)
            out[i * ch + c] = int16_t(std::lround(wav.samples[a * ch + c] * (1 - t) + wav.samples[b * ch + c] * t));
    }
    return out;
}

}  // namespace engine
