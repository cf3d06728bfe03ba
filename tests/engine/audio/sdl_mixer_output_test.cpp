// The SDL2_mixer output on SDL's "disk" audio driver, which writes the mixed stream to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/sdl_mixer_output.h"

namespace {

// The largest sample magnitude in a raw 16-bit stream.
int Loudest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives no bytes, so the result is 0 and the caller's threshold
    // fails.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    // The bound drops a lone last byte that has no partner.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: bytes 0x18 0xFC join to 0xFC18, which as a signed 16-bit value
        // is -1000.
        const int16_t v = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
        loudest = std::max(loudest, std::abs(int(v)));
    }
    return loudest;
}

TEST(SdlMixerOutput, MixesLoadedSoundsAtTheirVolumeAndPitchIntoTheDevice) {
    const auto dir = std::filesystem::path(KESTRUM_BINARY_DIR) / "scratch" / "sdl_mixer_output";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto stream = dir / "stream.raw";
    // Both variables are set before the output is constructed, so that SDL finds them when it
    // opens audio.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
    const auto sounds = std::filesystem::path(KESTRUM_SOURCE_DIR) / "content/sounds";
    {
        engine::SdlMixerOutput output(4);
        EXPECT_NEAR(output.Load("coin", sounds / "coin.wav"), 0.29, 0.01);
        output.Play(0, "coin", 1, 1);
        output.Play(1, "coin", 0.5f, 1.3f);
        output.Play(2, "not-loaded", 1, 1);  // ignored
        output.PlayMusic(sounds / "music.wav", 0.5f);
        // The device is fed in real time on another thread, so the test waits for samples to be
        // written.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        output.Stop(-1);
        output.StopMusic();
        EXPECT_THROW(output.PlayMusic(dir / "absent.wav", 1), std::runtime_error);
    }
    unsetenv("SDL_AUDIODRIVER");
    // Read only after the block above has destroyed the output.
    EXPECT_GT(Loudest(stream), 3000) << "the sounds reached the device";
}

TEST(SdlMixerOutput, WithoutADeviceTheGamePlaysSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto output = engine::OpenSoundOutput(4);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<engine::SilentOutput*>(output.get()), nullptr);
}

}  // namespace
