/*
 * Decodes each file and drops the samples, so a broken one still throws on mute.
 */
#include "engine/audio/sound_output.h"

#include "engine/audio/wav_data.h"

namespace engine {

double SilentOutput::Load(const std::string&, const std::filesystem::path& file) {
    return ReadWav(file).seconds();
}

void SilentOutput::PlayMusic(const std::filesystem::path& file, float) {
    ReadWav(file);
}

}  // namespace engine
