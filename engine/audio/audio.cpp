/*
 * Turns sound and music names into content files, picks a voice for each sound and hands playback
 * to the output. Play goes through Length, which loads a sound once and caches its duration, and
 * then TakeVoice, which relies on the end times Play records. A name that fails to resolve or load
 * goes into broken_, shared by sounds and music, and is refused quietly from then on.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/content_error.h"
#include "engine/content/content_path.h"
#include "engine/core/log.h"

namespace engine {

Audio::Audio(const Time& time, std::filesystem::path contentRoot, std::unique_ptr<SoundOutput> output,
             uint64_t seed, int voices)
    : time_(time),
      contentRoot_(std::move(contentRoot)),
      output_(std::move(output)),
      random_(seed),
      voices_(std::max(voices, 1)) {}

std::optional<std::filesystem::path> Audio::FileOf(std::string_view name) {
    if (broken_.count(name)) return std::nullopt;
    try {
        return ResolveContentPath(contentRoot_, "sounds/" + std::string(name) + ".wav").file;
    } catch (const ContentError& e) {
        log::Warning("unknown sound '{}': {}", name, e.what());
        broken_.emplace(name);
        return std::nullopt;
    }
}

std::optional<double> Audio::Length(const std::string& name) {
    if (auto it = lengths_.find(name); it != lengths_.end()) return it->second;
    const auto file = FileOf(name);
    if (!file) return std::nullopt;
    try {
        // The right side is evaluated first, so a Load that throws leaves no entry in lengths_.
        return lengths_[name] = output_->Load(name, *file);
    } catch (const std::runtime_error& e) {
        log::Warning("sound '{}' cannot be played: {}", name, e.what());
        broken_.emplace(name);
        return std::nullopt;
    }
}

// Returns the first voice that is unused or past its end time. If all are busy, it stops the one
// with the lowest start number, which is the oldest.
int Audio::TakeVoice() {
    const double now = time_.unscaledTime;
    int oldest = 0;
    for (int i = 0; i < int(voices_.size()); ++i) {
        if (voices_[i].started == 0 || voices_[i].endsAt <= now) return i;
        if (voices_[i].started < voices_[oldest].started) oldest = i;
    }
    output_->Stop(oldest);
    return oldest;
}

void Audio::Play(std::string_view name, const SoundPlay& how) {
    if (soundMuted_) return;
    const std::string key(name);
    const auto length = Length(key);
    if (!length) return;
    // The floor keeps the pitch positive for the division below, where a 2 second sound at pitch
    // 0.5 holds its voice for 4 seconds.
    const float pitch = std::max(0.01f, how.pitch * (1 + random_.Range(-how.pitchVariation, how.pitchVariation)));
    const float volume =
        std::clamp(how.volume * (1 + random_.Range(-how.volumeVariation, how.volumeVariation)), 0.f, 1.f);
    const int voice = TakeVoice();
    voices_[voice] = {nextStart_++, time_.unscaledTime + *length / pitch};
    output_->Play(voice, key, volume, pitch);
    ++counts_[key];
}

void Audio::PlayMusic(std::string_view name, float volume) {
    // The name and volume are kept even while muted, since unmuting starts the music from them.
    music_ = name;
    musicVolume_ = volume;
    if (!musicMuted_) StartMusic();
}

void Audio::StartMusic() {
    const auto file = FileOf(music_);
    if (!file) return;
    try {
        output_->PlayMusic(*file, musicVolume_);
        ++counts_[music_];
    } catch (const std::runtime_error& e) {
        log::Warning("music '{}' cannot be played: {}", music_, e.what());
        broken_.insert(music_);
    }
}

void Audio::StopMusic() {
    music_.clear();
    output_->StopMusic();
}

void Audio::SetMuted(AudioChannel channel, bool muted) {
    if (channel == AudioChannel::Sound) {
        if (muted && !soundMuted_) {
            output_->Stop(-1);
            // The halted voices are marked free, or their old end times would keep them busy after
            // unmuting.
            std::fill(voices_.begin(), voices_.end(), Voice{});
        }
        soundMuted_ = muted;
        return;
    }
    // Without this check, a repeated unmute would restart the music and count it again.
    if (muted == musicMuted_) return;
    musicMuted_ = muted;
    if (muted)
        output_->StopMusic();
    else if (!music_.empty())
        StartMusic();
}

Json Audio::ReportJson() const {
    Json out = Json::object();
    for (const auto& [name, count] : counts_) out[name] = count;
    return out;
}

}  // namespace engine
