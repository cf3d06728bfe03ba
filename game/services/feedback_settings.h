#pragma once
#include "engine/settings/settings_store.h"

namespace engine {
class Engine;
}

namespace Client::Services {

// The player's feedback switches in the settings store: 1 on, 0 off, on when absent.
inline constexpr const char* kSoundKey = "sound";
inline constexpr const char* kMusicKey = "music";
inline constexpr const char* kVibrationKey = "vibration";

bool IsFeedbackOn(const engine::SettingsStore& store, const char* key);
// Stores one switch durably and applies every switch at once.
void SetFeedbackOn(engine::Engine& engine, const char* key, bool on);
// Mutes or unmutes the engine's sound, music and vibration as the store says; absent services are skipped.
void ApplyFeedbackSettings(engine::Engine& engine);

}  // namespace Client::Services
