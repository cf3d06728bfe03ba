/*
 * Reads and writes the on/off switches in the settings store and pushes them to audio and haptics.
 * SetFeedbackOn writes the store first and then calls ApplyFeedbackSettings, which reads the
 * switches back, so the services follow the store and not the caller's argument.
 */
#include "game/services/feedback_settings.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"

namespace Client::Services {

bool IsFeedbackOn(const engine::SettingsStore& store, const char* key) {
    return store.GetInt(key, 1) != 0;
}

void SetFeedbackOn(engine::Engine& engine, const char* key, bool on) {
    auto& store = engine.Get<engine::SettingsStore>();
    store.SetInt(key, on ? 1 : 0);
    // A choice the player made should survive even a run that ends without a clean exit.
    store.Flush();
    ApplyFeedbackSettings(engine);
}

void ApplyFeedbackSettings(engine::Engine& engine) {
    const auto* store = engine.Find<engine::SettingsStore>();
    // Without a store the services keep the state they had.
    if (!store) return;
    if (auto* audio = engine.Find<engine::Audio>()) {
        // SetMuted takes the opposite sense of the switch: a stored 0 reads as not on, so the
        // channel is muted.
        audio->SetMuted(engine::AudioChannel::Sound, !IsFeedbackOn(*store, kSoundKey));
        audio->SetMuted(engine::AudioChannel::Music, !IsFeedbackOn(*store, kMusicKey));
    }
    if (auto* haptics = engine.Find<engine::Haptics>()) haptics->SetEnabled(IsFeedbackOn(*store, kVibrationKey));
}

}  // namespace Client::Services
