#pragma once
#include "engine/settings/settings_store.h"

namespace Client {

// The settings store of the running game, for the data assets that store themselves: assets belong to no
// scene and so have no engine to ask. InitService points it at the engine's store before any asset loads.
engine::SettingsStore& Settings();
void SetSettings(engine::SettingsStore* store);

}  // namespace Client
