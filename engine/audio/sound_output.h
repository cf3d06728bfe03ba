#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the mixer facade's decisions are heard: a sound device, or nothing. The facade picks the voice
// (channel) of every sound, so an output only does what it is told.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Reads a sound file under `name`; returns its length in seconds. Throws std::runtime_error, naming the
    // file, when it cannot be read.
    virtual double Load(const std::string& name, const std::filesystem::path& file) = 0;
    // Plays a loaded sound on `voice`, cutting what that voice was playing. `pitch` 1 is the recorded pitch;
    // 2 is an octave up and half as long.
    virtual void Play(int voice, const std::string& name, float volume, float pitch) = 0;
    // Stops one voice, or every voice with -1.
    virtual void Stop(int voice) = 0;
    // Loops the music file from its start until StopMusic. Throws std::runtime_error when unreadable.
    virtual void PlayMusic(const std::filesystem::path& file, float volume) = 0;
    virtual void StopMusic() = 0;
};

// The output of a run without a sound device: files are still read, so a broken one is reported the same.
class SilentOutput final : public SoundOutput {
public:
    double Load(const std::string& name, const std::filesystem::path& file) override;
    void Play(int, const std::string&, float, float) override {}
    void Stop(int) override {}
    void PlayMusic(const std::filesystem::path& file, float volume) override;
    void StopMusic() override {}
};

}  // namespace engine
